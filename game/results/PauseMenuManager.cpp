#include "game/results/PauseMenuManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/hud/HudMenuManager.h"
#include "game/progress/PlayerDataController.h"
#include "game/results/ResultsServices.h"
#include "kits/rooms/RoomService.h"

namespace {
// The menu scene, as the pause panel names it (the same scene as "UIscene").
constexpr const char* kMenuScene = "UIScene";
}  // namespace

void PauseMenuManager::OnEnable() {
    engine::Time::setTimeScale(kPausedTimeScale);
    engine::AudioListener::setVolume(0);
}

void PauseMenuManager::Resume() {
    gameObject().SetActive(false);
    engine::Time::setTimeScale(MConstants::TIME_SCALE);
    RestoreSound();
}

void PauseMenuManager::Continue() {
    ShowHudLoading();
    engine::Time::setTimeScale(1);
    ResultsServices::GoToGarage();
    MultiPlayerGame::ClearAIData();
    switch (MConstants::CurrentGameMode) {
        case MConstants::MULTI_PLAYER:
            // the match manager hears the leave, disconnects, and the disconnect loads the menu
            rooms::RoomService::Instance().LeaveRoom(true);
            break;
        case MConstants::LEVEL:
            rooms::RoomService::Instance().LeaveRoom(true);
            engine::SceneManager::LoadScene(kMenuScene);
            break;
        case MConstants::FREE: engine::SceneManager::LoadScene(kMenuScene); break;
    }
    RestoreSound();
}

void PauseMenuManager::Retry() {
    ShowHudLoading();
    engine::Time::setTimeScale(1);
    RestoreSound();
    PlayerDataController* save = PlayerDataController::Instance.get();
    const bool levelArena = save && save->playerData.CurrentEnvironment == 1;
    // A level is played again whichever arena the record names: the pause panel offers Retry
    // only in the level scene, and a loading screen that never ends is no retry.
    if (levelArena || MConstants::CurrentGameMode == MConstants::LEVEL) engine::SceneManager::LoadSceneAsync(MConstants::Env_1);
}

void PauseMenuManager::ShowHudLoading() {
    if (HudMenuManager* hud = HudMenuManager::instance.get())
        if (engine::GameObject* loading = hud->loading.get()) loading->SetActive(true);
}

void PauseMenuManager::RestoreSound() {
    PlayerDataController* save = PlayerDataController::Instance.get();
    if (save && save->playerData.isSoundOn) engine::AudioListener::setVolume(1);
}
