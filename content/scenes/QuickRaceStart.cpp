/*
 * Starts a single race by writing the choices into the static game settings and the save data,
 * then pressing the lobby panel's offline button in code. The lobby is looked up first, so a
 * failed start changes no setting. The settings and the scene name are written before the button
 * call that starts the race.
 */
#include "content/scenes/QuickRaceStart.h"

#include "engine/core/Debug.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/menus/MainMenuManager.h"
#include "game/progress/PlayerDataController.h"
#include "kits/analytics/Analytics.h"

void QuickRaceStart::StartSingleRace() {
    MainMenuManager* menu = MainMenuManager::Instance.get();
    MultiLobbyPanel* lobby = menu ? menu->multiLobbyPanel.get() : nullptr;
    if (!lobby) {
        engine::Debug::LogError("no lobby panel to start a race through");
        return;
    }
    // what the mode menu sets for a single race
    MultiPlayerGame::isTimeTrial = false;
    MultiPlayerGame::isDemolition = false;
    MultiPlayerGame::isLevelMode = false;
    MConstants::CurrentLevelNumber = 1;
    MultiPlayerGame::isLastManStandingMode = false;
    // Without a save controller the race still starts; only the saved mode and environment stay as
    // they were.
    if (auto* save = PlayerDataController::Instance.get()) {
        save->playerData.CurrentMode = 2;
        save->playerData.CurrentEnvironment = 1;  // and the arena menu for arena 1
    }
    analytics::Analytics::CustomEvent("GameMode", {{"Mode", "SingleRace"}});
    // the arena menu's start
    lobby->levelsToLoad = arenaScene;
    menu->isLeaveEnable = false;
    lobby->OnOffLineButtonClicked();
    menu->showSubMenu(SubMenuNames::LOADING);
}
