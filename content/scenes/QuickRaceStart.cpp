#include "content/scenes/QuickRaceStart.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/menus/MainMenuManager.h"
#include "game/progress/PlayerDataController.h"
#include "kits/analytics/Analytics.h"
#include "kits/rooms/RoomService.h"

void QuickRaceStart::StartSingleRace() {
    if (starting_) return;
    if (!engine::SceneManager::Has(arenaScene)) {
        engine::Debug::LogError("no scene " + arenaScene + " to race in");
        return;
    }
    // what the mode menu sets for a single race, and the arena menu for arena 1
    MultiPlayerGame::isTimeTrial = false;
    MultiPlayerGame::isDemolition = false;
    MultiPlayerGame::isLevelMode = false;
    MultiPlayerGame::isLastManStandingMode = false;
    MConstants::CurrentLevelNumber = 1;
    if (auto* save = PlayerDataController::Instance.get()) {
        save->playerData.CurrentMode = 2;
        save->playerData.CurrentEnvironment = 1;
    }
    analytics::Analytics::CustomEvent("GameMode", {{"Mode", "SingleRace"}});
    if (auto* menu = MainMenuManager::Instance.get()) {
        menu->isLeaveEnable = false;
        menu->showSubMenu(SubMenuNames::LOADING);
    }
    // the lobby's offline start
    starting_ = true;
    MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
    MultiPlayerGame::isSinglePlayer = true;
    MultiPlayerGame::setAIData();
    rooms::RoomService& room = rooms::RoomService::Instance();
    room.SetOfflineMode(true);
    room.JoinRandomRoom({{"gameType", rooms::Value(1)}}, 4);
}

void QuickRaceStart::OnJoinedRoom() {
    if (!starting_) return;
    rooms::RoomService::Instance().SetLocalPlayerProperties({{"PlayerLoadedLevel", rooms::Value(false)}});
    Invoke(&QuickRaceStart::loadArena, 2.0f);
}

void QuickRaceStart::loadArena() {
    rooms::RoomService::Instance().LoadLevel(arenaScene);
    MConstants::isRaceOver = false;
}
