#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/race/Level.h"

namespace minimap {
class Minimap;
}

// Race settings of a scene: levels, laps, race clock, finish camera and race length.
class LevelsManager : public engine::Component {
public:
    static inline engine::Ref<LevelsManager> instance;

    std::vector<engine::Ref<Level>> Levels;
    int currentLevelsNumbersOfLaps = 2;
    int PlayerLaps = 1;
    float startTime = 0;
    float endTime = 0;
    engine::Ref<engine::GameObject> FinishSToryCamera;
    engine::Ref<engine::GameObject> Target;
    engine::Ref<Level> multiPlayer;
    int MultiPlayerMAXRound = 56;
    engine::Ref<engine::Component> miniMap;
    std::vector<engine::Ref<engine::GameObject>> randomRespawnPoints;

    void Awake() override { instance = engine::Ref<LevelsManager>(this); }

    void SetStartTime();
    void SetEndTime();
    // The level being played (index CurrentLevelNumber - 1), or null.
    Level* CurrentLevel() const;
};
