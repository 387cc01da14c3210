/*
 * Publishes the scene's race settings through a static instance and prepares the chosen level.
 * Awake registers the instance, makes sure the race rules exist and, in level mode, applies a sky
 * before activating the level; Start then passes the lap numbers to the HUD. The start and end
 * times are only stamped here, and other code such as the race clock reads them.
 */
#include "game/race/LevelsManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/graphics/RenderSettings.h"
#include "game/core/MConstants.h"
#include "game/hud/HudMenuManager.h"
#include "game/race/VehicleRaceRules.h"

void LevelsManager::Awake() {
    instance = engine::Ref<LevelsManager>(this);
    // Every race scene's trucks follow the finish braking and the race-over rules.
    if (!engine::FindObjectOfType<VehicleRaceRules>(true)) gameObject().AddComponent<VehicleRaceRules>();
    if (MConstants::CurrentGameMode == MConstants::LEVEL) showChosenLevel();
}

void LevelsManager::OnDestroy() {
    // Clears the reference only if it is still this object, so a manager that registered later is
    // not lost.
    if (instance.get() == this) instance.reset();
}

int LevelsManager::SkyIndexForLevel(int levelNumber) {
    // The C++ remainder keeps the sign of the number: -1 gives -1, which becomes 2.
    int r = levelNumber % 3;
    if (r < 0) r += 3;
    // Level 4 leaves 1 and gets index 0; level 6 leaves 0 and gets index 2.
    return r == 0 ? 2 : r - 1;
}

void LevelsManager::showChosenLevel() {
    const int number = MConstants::CurrentLevelNumber;
    size_t sky = static_cast<size_t>(SkyIndexForLevel(number));
    // With too few skies the settings stay untouched, but the level is still shown.
    if (sky < skyMats.size()) {
        auto* settings = engine::FindObjectOfType<engine::RenderSettings>();
        if (!settings) settings = gameObject().AddComponent<engine::RenderSettings>();
        skyMats[sky].ApplyTo(*settings);
    }
    Level* level = CurrentLevel();
    if (!level) {
        engine::Debug::LogError("LevelsManager: the scene has no level " + std::to_string(number));
        return;
    }
    level->gameObject().SetActive(true);
}

void LevelsManager::Start() {
    if (MConstants::CurrentGameMode == MConstants::MULTI_PLAYER) return;
    if (auto* hud = HudMenuManager::instance.get()) hud->setLaps(PlayerLaps, currentLevelsNumbersOfLaps);
}

void LevelsManager::AttachFinishCamera(engine::GameObject& vehicle) {
    engine::GameObject* rig = FinishSToryCamera.get();
    if (!rig) return;
    rig->transform().SetParent(&vehicle.transform(), false);
    rig->transform().setLocalPosition(engine::Vector3::zero());
    rig->transform().setLocalRotation(engine::Quaternion::identity());
    rig->SetActive(true);
}

void LevelsManager::SetStartTime() { startTime = engine::Time::time(); }
void LevelsManager::SetEndTime() { endTime = engine::Time::time(); }

Level* LevelsManager::CurrentLevel() const {
    int i = MConstants::CurrentLevelNumber - 1;
    // Number 1 is index 0; 0, negatives and numbers past the list give null.
    if (i < 0 || i >= static_cast<int>(Levels.size())) return nullptr;
    return Levels[static_cast<size_t>(i)].get();
}
