#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/match/SpawnPoint.h"

// The spawn places of an arena scene.
class SpawnManager : public Singleton<SpawnManager> {
public:
    std::vector<engine::Ref<SpawnPoint>> spawnPoints;
    int i = 0;

    // The spawn place of a player: entry playerId when there is one, otherwise the counter's
    // entry. The counter advances on every call. Null only when the scene has no spawn point.
    engine::GameObject* GetSpawnPointByIndex(int playerId);
};
