/*
 * Picks a spawn place by player index, with a rotating counter as the fallback. With 4 points,
 * index 2 gets entry 2; index 5 gets the counter's entry, and a counter at 3 then wraps to 0.
 */
#include "game/match/SpawnManager.h"

#include "engine/core/Debug.h"

engine::GameObject* SpawnManager::GetSpawnPointByIndex(int playerId) {
    if (spawnPoints.empty()) {
        engine::Debug::LogError("SpawnManager has no spawn points");
        return nullptr;
    }
    if (i < 0 || i >= static_cast<int>(spawnPoints.size())) i = 0;
    engine::GameObject* taken = nullptr;
    if (playerId >= 0 && playerId < static_cast<int>(spawnPoints.size()) && spawnPoints[static_cast<size_t>(playerId)])
        taken = &spawnPoints[static_cast<size_t>(playerId)]->gameObject();
    if (!taken && spawnPoints[static_cast<size_t>(i)]) taken = &spawnPoints[static_cast<size_t>(i)]->gameObject();
    i = (i + 1) % static_cast<int>(spawnPoints.size());
    return taken;
}
