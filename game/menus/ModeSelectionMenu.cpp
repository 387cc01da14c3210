/*
 * Turns a mode number into game-wide flags and a next screen, with SelectMode as the hub. A choice
 * passes the nitro offer first, then the rank or connection check its mode has, and ends in the
 * lobby or in the next menu. An offer parks the number in selectedIds, and CallBackId feeds it
 * back into SelectMode, where isNitrosMessageShown lets it through. A failed check opens its own
 * popup and drops the choice before the analytics event is sent.
 */
#include "game/menus/ModeSelectionMenu.h"

#include <string>

#include "engine/core/Debug.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/menus/GarageRecord.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuServices.h"
#include "game/menus/ModeInfoController.h"
#include "kits/analytics/Analytics.h"

namespace {
constexpr const char* kDefaultName = "Player";
MainMenuManager* menu() { return MainMenuManager::Instance.get(); }
void popup(SubMenuNames p) {
    if (MainMenuManager* m = menu()) m->showSubMenu(p);
}
}  // namespace

const char* ModeSelectionMenu::ModeName(int id) {
    static const char* const names[] = {"MultiPlayerRace", "SingleRace", "LastMan", "TimeTrial", "Demolition", "Levels"};
    return id >= 1 && id <= 6 ? names[id - 1] : nullptr;
}

// --- opening -------------------------------------------------------------------------------

void ModeSelectionMenu::OnEnable() {
    // When no interstitial is ready, isToShowAd stays set, so the advert is still owed at a later
    // opening. Clearing it before the delayed call keeps a second opening from scheduling the same
    // advert again.
    if (MenuServices::MenuAdReady() && MConstants::isToShowAd) {
        MConstants::isToShowAd = false;
        popup(SubMenuNames::VIEWING_AD);
        Invoke(&ModeSelectionMenu::showAd, kAdvertDelay);
    }
    PlayerDataSerializeable* record = GarageRecord::Record();
    // Without a save record the rank counts as 1, which is below both default thresholds, so both
    // modes show as locked.
    int rank = record ? record->Rank : 1;
    showLock(lastManLockedUI.get(), lastManRankText.get(), RankToUnlockLastStandingMode, rank);
    showLock(timeTrialLockedUI.get(), timeTrialTimeTrialText.get(), RankToUnlockLastTimeTrial, rank);
    // The name panel is asked for once: the flag is cleared even when there is no lobby panel to
    // show it.
    if (record && record->playerName == kDefaultName && MConstants::isShowName) {
        if (auto* lobby = multiLobbyPanel.get()) lobby->showNamePanel(true);
        MConstants::isShowName = false;
    }
    MenuServices::RemoveBanner();
}

void ModeSelectionMenu::OnDisable() {
    if (auto* lobby = multiLobbyPanel.get()) lobby->showNamePanel(false);
}

void ModeSelectionMenu::showLock(engine::GameObject* overlay, engine::Text* label, int needed, int rank) {
    if (!overlay) return;
    // Reaching the threshold is enough: with 3 needed, rank 2 shows the overlay and writes "3",
    // while rank 3 hides the overlay and leaves the label alone.
    bool locked = rank < needed;
    overlay->SetActive(locked);
    if (locked && label) label->text = std::to_string(needed);
}

void ModeSelectionMenu::showAd() {
    if (MenuServices::showMenuInterstitial) MenuServices::showMenuInterstitial();
    // The close runs even when the interstitial hook is empty, because OnEnable has already put
    // the notice up.
    if (MainMenuManager* m = menu()) m->CloseSubMenu();
}

// --- choosing -------------------------------------------------------------------------------

void ModeSelectionMenu::CallBackId() {
    // Does nothing unless an offer is pending, since selectedIds means something only then.
    if (isNitrosMessageShown) SelectMode(selectedIds);
}

bool ModeSelectionMenu::offerNitros(int id) {
    PlayerDataSerializeable* record = GarageRecord::Record();
    // One charge left still brings the offer, two do not. Without a record, or with no video
    // ready, the choice goes straight on.
    if (isNitrosMessageShown || !record || record->NitrosCount > 1 || !MenuServices::RewardedVideoReady()) return false;
    popup(SubMenuNames::NITROS);
    selectedIds = id;
    isNitrosMessageShown = true;
    // True tells SelectMode to stop, because the choice now waits behind the popup.
    return true;
}

bool ModeSelectionMenu::rankAtLeast(int needed) {
    PlayerDataSerializeable* record = GarageRecord::Record();
    // A missing record fails the check like a low rank, so the rank popup opens in that case too.
    if (record && record->Rank >= needed) return true;
    if (auto* info = infoController.get()) info->setRankInfo(needed);
    popup(SubMenuNames::RANK_INFO);
    return false;
}

bool ModeSelectionMenu::connected() {
    if (MultiPlayerGame::IsInternetConnection()) return true;
    popup(SubMenuNames::NO_INTERNET);
    return false;
}

// Leaves isLastManStandingMode alone; the cases that call this set it themselves.
void ModeSelectionMenu::clearRaceFlags() {
    MultiPlayerGame::isTimeTrial = false;
    MultiPlayerGame::isDemolition = false;
    MultiPlayerGame::isLevelMode = false;
    MConstants::CurrentLevelNumber = 1;
}

void ModeSelectionMenu::toLobby() {
    if (auto* lobby = multiLobbyPanel.get())
        lobby->OnLoginButtonClicked();
    else
        engine::Debug::LogError("the mode menu has no lobby panel to play online through");
}

void ModeSelectionMenu::showMenuOf(int id) {
    if (MainMenuManager* m = menu()) m->showMenu(id == 6 ? MenuNames::LEVEL_SELECTION : MenuNames::ENVIORNMENT_SELECTION);
}

void ModeSelectionMenu::SelectMode(int id) {
    // The offer comes before any check or flag change, so a choice abandoned at the popup leaves
    // the current mode untouched.
    if (offerNitros(id)) return;
    // Arms the offer again for the next choice. For example, choosing 4 with one charge and a
    // video ready stores 4 and returns; CallBackId then calls SelectMode(4), which passes the
    // offer and resets the flag here.
    isNitrosMessageShown = false;
    PlayerDataSerializeable* record = GarageRecord::Record();
    // Only the modes that go on to a menu (2, 4 and 6) store their number in the record; the lobby
    // modes leave CurrentMode as it was.
    auto setMode = [record](int mode) {
        if (record) record->CurrentMode = mode;
    };
    switch (id) {
        case 1:
        case 3:
            // Modes 1 and 3 share the online route, and only 3 has a rank to meet. The rank is
            // checked before the flags are cleared, so a refusal changes none of them.
            if (id == 3 && !rankAtLeast(RankToUnlockLastStandingMode)) return;
            clearRaceFlags();
            if (!connected()) return;
            MultiPlayerGame::isLastManStandingMode = id == 3;
            toLobby();
            break;
        case 2:
            clearRaceFlags();
            MultiPlayerGame::isLastManStandingMode = false;
            setMode(2);
            showMenuOf(2);
            break;
        case 4:
            if (!rankAtLeast(RankToUnlockLastTimeTrial)) return;
            MConstants::CurrentLevelNumber = 1;
            MultiPlayerGame::isLastManStandingMode = false;
            MultiPlayerGame::isDemolition = false;
            MultiPlayerGame::isTimeTrial = true;
            MultiPlayerGame::isLevelMode = false;
            setMode(4);
            showMenuOf(4);
            break;
        case 5:
            MultiPlayerGame::isTimeTrial = false;
            if (!connected()) return;
            MultiPlayerGame::isLastManStandingMode = false;
            MultiPlayerGame::isDemolition = true;
            MultiPlayerGame::isLevelMode = false;
            MConstants::CurrentLevelNumber = 1;
            toLobby();
            break;
        case 6:
            MultiPlayerGame::isTimeTrial = false;
            MultiPlayerGame::isLastManStandingMode = false;
            MultiPlayerGame::isDemolition = false;
            MultiPlayerGame::isLevelMode = true;
            setMode(6);
            MConstants::CurrentGameMode = MConstants::LEVEL;
            showMenuOf(6);
            break;
        default:
            // An unknown number leaves before the event, so ModeName cannot return null below.
            return;
    }
    analytics::Analytics::CustomEvent("GameMode", {{"Mode", ModeName(id)}});
}
