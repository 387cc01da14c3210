/*
 * Handles taps on the level ladder and the unlocking of its next level. The save record's
 * LastUnlockedLevel decides what a tap does, and UnlockLevel is the step that raises it, saves and
 * refreshes the buttons. The chosen level is held twice, in the record and in
 * MConstants::CurrentLevelNumber, so a change to one must be made to the other; OnEnable copies it
 * from the record.
 */
#include "game/menus/LevelSelectionMenuManager.h"

#include "engine/core/Debug.h"
#include "game/core/MConstants.h"
#include "game/core/ProcessStart.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/menus/GarageRecord.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuServices.h"
#include "game/race/LevelUIController.h"

namespace {
const bool registered = [] {
    ProcessStart::Register([] { LevelSelectionMenuManager::Instance.reset(); });
    return true;
}();
}  // namespace

void LevelSelectionMenuManager::Awake() {
    (void)registered;
    Instance = engine::Ref<LevelSelectionMenuManager>(this);
}

void LevelSelectionMenuManager::OnDestroy() {
    // Only the current holder clears the reference: if a newer ladder's Awake has already taken
    // it, the old one's destruction leaves it alone.
    if (Instance.get() == this) Instance.reset();
}

MainMenuManager* LevelSelectionMenuManager::menu() const {
    if (MainMenuManager* m = menuManger.get()) return m;
    return MainMenuManager::Instance.get();
}

void LevelSelectionMenuManager::OnEnable() {
    playerData = GarageRecord::Record();
    if (playerData) MConstants::CurrentLevelNumber = playerData->currentSelectLevel;
    MenuServices::RequestBanner();
}

void LevelSelectionMenuManager::onLevelClick(int levelID) {
    for (auto& level : levelsList)
        if (LevelUIController* button = level.get(); button && button->levelID == levelID) {
            onLevelClick(*button);
            return;
        }
    engine::Debug::LogError("the ladder has no button for level " + std::to_string(levelID));
}

void LevelSelectionMenuManager::onLevelClick(LevelUIController& level) {
    playerData = GarageRecord::Record();
    MainMenuManager* m = menu();
    if (!playerData || !m) return;
    // With LastUnlockedLevel at 5, levels up to 5 start, 6 offers the unlock, and 7 and above fall
    // through both branches.
    if (level.levelID <= playerData->LastUnlockedLevel) {
        MultiLobbyPanel* lobby = multiLobbyPanel ? multiLobbyPanel.get() : m->multiLobbyPanel.get();
        if (!lobby) {
            engine::Debug::LogError("the level ladder has no lobby panel to start the level through");
            return;
        }
        playerData->currentSelectLevel = level.levelID;
        MConstants::CurrentLevelNumber = level.levelID;
        lobby->levelsToLoad = MConstants::Env_1;
        // Keeps the back key from closing the loading popup; the main menu's OnEnable allows
        // leaving again.
        m->isLeaveEnable = false;
        MConstants::isTimeStart = false;
        m->showSubMenu(SubMenuNames::LOADING);
        lobby->OnOffLineButtonClicked();
    } else if (level.levelID == playerData->LastUnlockedLevel + 1) {
        m->showSubMenu(SubMenuNames::LEVEL_UNLOCK_POPUP);
    }
}

void LevelSelectionMenuManager::UnlockLevelButtonClik() {
    if (MenuServices::showRewardedAdForLevelUnlock) {
        MenuServices::showRewardedAdForLevelUnlock();
    } else if (MainMenuManager* m = menu()) {
        m->showSubMenu(SubMenuNames::NO_VIDEO_POPUP);  // no advert manager: no video to watch
    }
}

void LevelSelectionMenuManager::UnlockLevel() {
    playerData = GarageRecord::Record();
    if (!playerData) return;
    // No level is passed in: the unlock popup opens only for the level after the last unlocked
    // one, so adding one reaches it. From 5 the count becomes 6, and level 6 is selected.
    ++playerData->LastUnlockedLevel;
    playerData->currentSelectLevel = playerData->LastUnlockedLevel;
    GarageRecord::Save();
    MConstants::CurrentLevelNumber = playerData->LastUnlockedLevel;
    for (auto& level : levelsList)
        if (LevelUIController* button = level.get()) button->RefreshState();
}
