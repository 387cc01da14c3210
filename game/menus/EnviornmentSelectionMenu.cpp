/*
 * Turns a tap on an arena card into a race start, an unlock popup or a refusal. The choice goes
 * into the record's CurrentEnvironment before the lock is checked, because the unlock popup and
 * its confirmation read the arena from there. Confirming pays, saves and runs the same selection
 * again, which then finds the arena open and starts it.
 */
#include "game/menus/EnviornmentSelectionMenu.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/menus/GarageRecord.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuServices.h"
#include "game/menus/OutOfCashMenu.h"

std::string EnviornmentSelectionMenu::ArenaScene(int id) {
    switch (id) {
        case 1: return "StadiumRaceTrack";
        case 2: return "GreenRaceTrack";
        case 3: return "Track01_Mobile";
        case 4: return "Race_Track_02-2";
        default: return "";
    }
}

bool EnviornmentSelectionMenu::IsBuilt(int id) {
    std::string scene = ArenaScene(id);
    return !scene.empty() && engine::SceneManager::Has(scene);
}

// The linked menu wins; without one the current menu instance serves, and that may be null too.
MainMenuManager* EnviornmentSelectionMenu::menu() const {
    if (MainMenuManager* m = menuManger.get()) return m;
    return MainMenuManager::Instance.get();
}

void EnviornmentSelectionMenu::OnEnable() { MenuServices::RemoveBanner(); }

void EnviornmentSelectionMenu::SelectEnviornMent(int id) {
    // An arena still to come is never chosen, paid for or loaded.
    if (id >= 1 && id <= 4 && !IsBuilt(id)) {
        engine::Debug::LogWarning("arena " + std::to_string(id) + " (\"" + ArenaScene(id) + "\") is coming soon");
        return;
    }
    PlayerDataSerializeable* record = GarageRecord::Record();
    MainMenuManager* m = menu();
    if (!record || !m) return;
    record->CurrentEnvironment = id;
    // Ids are 1-based and the list is 0-based: arena 3 is entry 2. Id 0 wraps to a huge number,
    // and the range test keeps it away from the list.
    auto entry = static_cast<size_t>(id - 1);
    if (id >= 1 && entry < record->envioronmentList.size()) {
        const PlayerEnvironment& arena = record->envioronmentList[entry];
        // an entry out of its place counts as open
        if (arena.ID == id && arena.isLocked) {
            if (record->PlayerGold >= arena.UnlockPrice) {
                m->showSubMenu(SubMenuNames::ENV_UNLOCK_POPUP);
            } else {
                // The flag is set before the popup is switched on, so code that runs at its
                // opening sees it. The garage sets it to true for the same popup.
                OutOfCashMenu::isCarBuy = false;
                m->showSubMenu(SubMenuNames::OUT_OF_CASH);
            }
            return;
        }
    }
    std::string scene = ArenaScene(id);
    if (scene.empty()) {
        m->showSubMenu(SubMenuNames::LOADING);
        return;
    }
    MultiLobbyPanel* lobby = multiLobbyPanel.get();
    if (!lobby) lobby = m->multiLobbyPanel.get();
    if (!lobby) {
        engine::Debug::LogError("the arena menu has no lobby panel to start the race through");
        return;
    }
    lobby->levelsToLoad = scene;
    // With leaving off, the back key cannot close the loading popup while the race starts.
    m->isLeaveEnable = false;
    lobby->OnOffLineButtonClicked();
    m->showSubMenu(SubMenuNames::LOADING);
}

void EnviornmentSelectionMenu::UnlockEnviornment() {
    PlayerDataSerializeable* record = GarageRecord::Record();
    if (!record) return;
    auto entry = static_cast<size_t>(record->CurrentEnvironment - 1);
    if (record->CurrentEnvironment < 1 || entry >= record->envioronmentList.size()) {
        engine::Debug::LogError("no arena " + std::to_string(record->CurrentEnvironment) + " to unlock");
        return;
    }
    PlayerEnvironment& arena = record->envioronmentList[entry];
    record->PlayerGold -= arena.UnlockPrice;
    arena.isLocked = false;
    GarageRecord::Save();
    if (MainMenuManager* m = menu()) m->RefreshData();
    SelectEnviornMent(record->CurrentEnvironment);
}
