#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/race/Level.h"
#include "game/race/SkyMaterial.h"

namespace minimap {
class MiniMap;
}

// Race settings of a scene: levels, laps, race clock, finish camera and race length. In the
// level scene it shows the chosen level under its sky.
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
    // Skies by level number: levels 1, 4, 7... the first, 2, 5, 8... the second, 3, 6, 9... the third.
    std::vector<SkyMaterial> skyMats;
    std::vector<engine::Ref<engine::GameObject>> randomRespawnPoints;

    // Registers the scene's settings, the race rules for its trucks and, in level mode, the
    // chosen level and its sky.
    void Awake() override;
    // Outside room matches: the HUD's lap text.
    void Start() override;
    void OnDestroy() override;

    void SetStartTime();
    void SetEndTime();
    // The level being played (index CurrentLevelNumber - 1), or null.
    Level* CurrentLevel() const;
    // Puts the finish camera rig on a truck (at its origin, facing its way) and shows it.
    void AttachFinishCamera(engine::GameObject& vehicle);
    // The sky of a level number (0, 1 or 2 into skyMats).
    static int SkyIndexForLevel(int levelNumber);

private:
    void showChosenLevel();
};
