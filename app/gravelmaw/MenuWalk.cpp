/*
 * Walks the game's menus by pressing their buttons by name, one stage at a time, until a match is
 * loading or the lobby takes over. Step runs once per frame: it reports what changed on screen,
 * then lets the current stage look at the open menu or popup and press, wait, move on with next,
 * or end the walk. Stages keep no memory of their presses beyond the shared fields; they read the
 * menu manager again each time. Once the state has left Walking, Step only returns it, so the
 * outcome is final.
 */
#include "app/gravelmaw/MenuWalk.h"

#include <utility>

#include "content/scenes/LevelsScene.h"
#include "content/ui/InterfaceBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigator.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/lobby/PlayerNameHandler.h"
#include "game/menus/EnviornmentSelectionMenu.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/ModeSelectionMenu.h"
#include "game/progress/PlayerDataController.h"

namespace {

MainMenuManager* menu() { return MainMenuManager::Instance.get(); }

// Points into the controller's own data rather than at a copy, so callers fetch it again in each
// step instead of keeping it.
PlayerDataSerializeable* record() {
    auto* c = PlayerDataController::Instance.get();
    return c ? &c->playerData : nullptr;
}

bool onMenu(MenuNames m) { return menu() && menu()->currentMenuName == m; }

// The popup open now, or -1.
int openPopup() {
    MainMenuManager* m = menu();
    // A popup counts as open only if the manager says one is visible and its object is active too.
    // The cast to size_t turns a negative number into a huge one, which the range check then
    // rejects.
    if (!m || !m->isSubMenuVisible) return -1;
    auto i = static_cast<size_t>(m->currentSubMenu);
    if (i >= m->subMenusList.size() || !m->subMenusList[i] || !m->subMenusList[i]->activeSelf()) return -1;
    return static_cast<int>(m->currentSubMenu);
}

bool popupOpen(SubMenuNames p) { return openPopup() == static_cast<int>(p); }

// The text of a named element of the popup, "" when there is none.
std::string popupText(SubMenuNames p, const char* element) {
    // Reads the element whether or not the popup is open, so callers that need the text of the
    // moment check popupOpen first.
    MainMenuManager* m = menu();
    auto i = static_cast<size_t>(p);
    engine::GameObject* popup = m && i < m->subMenusList.size() ? m->subMenusList[i].get() : nullptr;
    engine::GameObject* o = popup ? content::ui::InterfaceBuilder::FindNear(*popup, element) : nullptr;
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "";
}

engine::GameObject* namePanel() {
    MultiLobbyPanel* lobby = MultiLobbyPanel::Instance.get();
    return lobby ? lobby->setNamePanel.get() : nullptr;
}

bool operable(std::string_view name) { return engine::UiNavigator::FindByName(name) != nullptr; }

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// How a player calls mode `id` (the mode menu's number).
std::string modeCalled(int id) {
    // The order is that of the mode numbers and has to match the button table in MenuWalk::mode: 4
    // is "time trial" here and TimeTrialButton there. A number outside 1 to 6 gives "mode 7" and
    // the like instead of reading past the table.
    static const char* const names[] = {"multiplayer race", "single race", "last man standing",
                                        "time trial",       "demolition",  "levels"};
    return id >= 1 && id <= 6 ? names[id - 1] : "mode " + std::to_string(id);
}

}  // namespace

// Each button press of the walk goes through this one callable, while operable asks UiNavigator
// directly.
MenuWalk::MenuWalk(Choice choice, std::function<void(const std::string&)> print)
    : press([](std::string_view name) { return engine::UiNavigator::PressByName(name) != nullptr; }),
      choice_(std::move(choice)),
      print_(std::move(print)) {}

MenuWalk::State MenuWalk::Step() {
    if (state_ != State::Walking) return state_;
    if (!menu()) return state_;  // the menu scene is still on its way
    observe();
    // The clock of the first stage starts only once the menu exists, so the time the scene takes
    // to load does not use up its patience.
    if (stageSince_ < 0) stageSince_ = engine::Time::timeAsDouble();
    switch (stage_) {
        case Stage::MainMenu: mainMenu(); break;
        case Stage::TestUnlock: testUnlock(); break;
        case Stage::Garage: garage(); break;
        case Stage::Name: name(); break;
        case Stage::Mode: mode(); break;
        case Stage::Arena: arena(); break;
        case Stage::ArenaUnlock: arenaUnlock(); break;
        case Stage::Level: level(); break;
        case Stage::Done: break;
    }
    // The second look reports what this frame's press opened, so those lines follow the press at
    // once. It is left out after the walk has ended, which keeps the closing message last.
    if (state_ == State::Walking) observe();
    return state_;
}

// --- what the player sees ------------------------------------------------------------------

void MenuWalk::observe() {
    // Used without a null check, because Step returns early while there is no menu manager.
    MainMenuManager* m = menu();
    if (int shown = static_cast<int>(m->currentMenuName); shown != shownMenu_) {
        shownMenu_ = shown;
        print_(std::string("menu: ") + MenuNameText(m->currentMenuName));
    }
    if (int popup = openPopup(); popup != shownPopup_) {
        // The closing of a popup is noted without a line; otherwise the same popup opening a
        // second time would look unchanged and go unreported.
        shownPopup_ = popup;
        if (popup >= 0) {
            auto p = static_cast<SubMenuNames>(popup);
            std::string title = popupText(p, "Title");
            print_(std::string("popup: ") + SubMenuNameText(p) + (title.empty() ? std::string() : " " + inQuotes(title)));
        }
    }
    // The name panel belongs to the lobby and not to the manager's list of popups, so openPopup
    // does not see it and it is tracked separately.
    engine::GameObject* panel = namePanel();
    bool nameShown = panel && panel->activeInHierarchy();
    if (nameShown && !namePanelShown_) print_("popup: name panel");
    namePanelShown_ = nameShown;
}

// Restarts the patience clock, so each stage gets the full waiting time however long the one
// before it took.
void MenuWalk::next(Stage stage) {
    stage_ = stage;
    stageSince_ = engine::Time::timeAsDouble();
}

// Prints nothing when the button is not there yet, so a stage can try again every frame without
// filling the output. The line goes out before the press, ahead of whatever the press itself
// causes.
bool MenuWalk::pressNamed(std::string_view name, const std::string& line) {
    if (!operable(name)) return false;
    print_(line);
    return press(name);
}

// Still waiting for `what`: true, or a failed walk once the step has waited too long.
bool MenuWalk::waiting(std::string_view what) {
    // The time counts from the start of the stage and not from the last press, so several presses
    // within one stage share the same patience.
    if (engine::Time::timeAsDouble() - stageSince_ < kStepPatience) return true;
    fail("the menus never offered " + std::string(what));
    return false;
}

// For a gate that the player's progress or connection does not pass; fail is for a walk that
// cannot go on, such as a bad number or a button that never came.
void MenuWalk::stop(const std::string& reason) {
    print_("stopped: " + reason);
    state_ = State::Stopped;
}

void MenuWalk::fail(const std::string& reason) {
    print_(reason);
    state_ = State::Failed;
}

// --- the steps -----------------------------------------------------------------------------

void MenuWalk::mainMenu() {
    if (!onMenu(MenuNames::MAIN_MENU) || !operable("DriveButton")) {
        waiting("the main menu");
        return;
    }
    next(choice_.testUnlock ? Stage::TestUnlock : Stage::Garage);
}

void MenuWalk::testUnlock() {
    int taps = 0;
    // All taps happen within one frame, and only those that found the button are counted. The
    // record is read after them, so the line shows rank, gold and cash as the taps left them.
    for (int i = 0; i < kTestUnlockTaps; ++i) taps += press("VersionButton") ? 1 : 0;
    const PlayerDataSerializeable* data = record();
    print_("test unlock: " + std::to_string(taps) + " taps on VersionButton" +
           (data ? ", rank " + std::to_string(data->Rank) + ", gold " + std::to_string(data->PlayerGold) + ", cash " +
                       std::to_string(data->PlayerCash)
                 : ""));
    next(Stage::Garage);
}

// Covers the way from the main menu through the garage to the mode menu: each frame acts on
// whichever menu is open, and a press takes effect by changing what the next call finds.
void MenuWalk::garage() {
    if (onMenu(MenuNames::MAIN_MENU)) {
        if (!pressNamed("DriveButton", "press DriveButton")) waiting("DRIVE");
        return;
    }
    if (onMenu(MenuNames::VEHICLE_MENU)) {
        // Asked before RACE is pressed, because the press on a locked truck is what opens these
        // popups; without the check the walk would press again behind them.
        if (popupOpen(SubMenuNames::CAR_UNLOCK_POPUP) || popupOpen(SubMenuNames::OUT_OF_CASH)) {
            stop("the selected truck is locked: it is bought in the garage first");
            return;
        }
        if (!pressNamed("RaceButton", "press RaceButton")) waiting("the garage's RACE");
        return;
    }
    if (onMenu(MenuNames::MODE_SELCT_MENU)) next(Stage::Name);
}

// The name panel opens by itself on the first visit of a player still called "Player"; a name
// the save does not hold yet goes in through CHANGE NAME.
void MenuWalk::name() {
    engine::GameObject* panel = namePanel();
    bool open = panel && panel->activeInHierarchy();
    const PlayerDataSerializeable* data = record();
    if (!open) {
        // nameTyped_ allows one attempt only. If the save ends up with another name than the one
        // asked for, the comparison stays true, and without the flag the walk would press
        // NameButton again and again.
        bool wanted = !choice_.playerName.empty() && !nameTyped_ && data && data->playerName != choice_.playerName;
        if (!wanted) {
            next(Stage::Mode);
            return;
        }
        if (!pressNamed("NameButton", "press NameButton")) waiting("CHANGE NAME");
        return;
    }
    if (!operable("OK")) {  // the panel offers its OK after two seconds
        waiting("the name panel's OK");
        return;
    }
    auto* handler = panel->GetComponent<PlayerNameHandler>();
    // The text has to be set before OK is pressed. Without a chosen name the field keeps what it
    // shows.
    if (handler && handler->m_NameInput && !choice_.playerName.empty()) handler->m_NameInput->setText(choice_.playerName);
    // The stage does not change here: a later frame finds the panel closed and the name typed, and
    // goes on to the mode.
    nameTyped_ = true;
    press("OK");
    data = record();
    print_("name: " + (data ? data->playerName : choice_.playerName));
}

void MenuWalk::mode() {
    if (!onMenu(MenuNames::MODE_SELCT_MENU)) {
        waiting("the mode menu");
        return;
    }
    static const char* const buttons[] = {"MultiplayerRaceButton", "SingleRaceButton", "LastManButton",
                                          "TimeTrialButton",       "DemolitionButton", "LevelsButton"};
    const char* modeName = ModeSelectionMenu::ModeName(choice_.mode);
    // Has to come before the button table is indexed with the mode minus one.
    if (!modeName) {
        fail("no mode " + std::to_string(choice_.mode));
        return;
    }
    // The offer was opened by the mode's press in an earlier frame, so closing it continues that
    // choice and the mode is not pressed a second time.
    if (popupOpen(SubMenuNames::NITROS)) {  // the nitro offer before the mode: no, thanks
        pressNamed("CloseButton", "press CloseButton (no nitro)");
        afterMode();
        return;
    }
    const std::string line = "select mode " + std::to_string(choice_.mode) + " " + modeName;
    if (!pressNamed(buttons[choice_.mode - 1], line)) {
        waiting(modeName);
        return;
    }
    afterMode();
}

// What the mode's press led to: the nitro offer (left on the next frame), a gate, the arena
// menu, the level ladder or the lobby.
void MenuWalk::afterMode() {
    observe();
    if (popupOpen(SubMenuNames::NITROS)) return;
    // The gates are asked before the menus, since the last branch below takes whatever is left as
    // the lobby; a gate without its own check would pass for a successful hand-over.
    if (popupOpen(SubMenuNames::RANK_INFO)) {
        stop(modeCalled(choice_.mode) + " opens at rank " +
             popupText(SubMenuNames::RANK_INFO, "RequiredRank") + ", the player's rank is " +
             popupText(SubMenuNames::RANK_INFO, "CurrentRank"));
        return;
    }
    if (popupOpen(SubMenuNames::NO_INTERNET)) {
        stop("no internet connection: " + modeCalled(choice_.mode) + " is played online");
        return;
    }
    if (onMenu(MenuNames::ENVIORNMENT_SELECTION)) {
        next(Stage::Arena);
    } else if (onMenu(MenuNames::LEVEL_SELECTION)) {
        next(Stage::Level);
    } else {
        next(Stage::Done);  // online: the lobby connects, joins and starts the match
        state_ = State::HandedOver;
    }
}

void MenuWalk::arena() {
    const int n = choice_.arena;
    const std::string scene = EnviornmentSelectionMenu::ArenaScene(n);
    if (scene.empty()) {
        fail("no scene for arena " + std::to_string(n) + ": arenas are numbered 1 to 4");
        return;
    }
    const std::string card = "Arena" + std::to_string(n);
    if (!operable(card)) {
        // A card that cannot be pressed has two meanings: an arena that is not built will never
        // offer one, so the walk fails at once, while a built one may still be appearing and is
        // waited for.
        if (!EnviornmentSelectionMenu::IsBuilt(n))
            fail("no scene for arena " + std::to_string(n) + ": " + inQuotes(scene) + " is not in this build (coming soon)");
        else
            waiting("the card of arena " + std::to_string(n));
        return;
    }
    pressNamed(card, "select arena " + std::to_string(n) + " " + scene);
    observe();
    // The result is judged in the same frame as the press: an unlock offer, too little gold or the
    // loading popup. Anything else ends the walk, as the card is not pressed twice.
    if (popupOpen(SubMenuNames::ENV_UNLOCK_POPUP)) {
        next(Stage::ArenaUnlock);
    } else if (popupOpen(SubMenuNames::OUT_OF_CASH)) {
        stop("arena " + std::to_string(n) + " is locked and costs more gold than the player has: " +
             popupText(SubMenuNames::OUT_OF_CASH, "Missing") + " gold missing, " +
             popupText(SubMenuNames::OUT_OF_CASH, "Held") + " held");
    } else if (popupOpen(SubMenuNames::LOADING)) {
        next(Stage::Done);
        state_ = State::HandedOver;
    } else {
        fail("arena " + std::to_string(n) + " did not start");
    }
}

void MenuWalk::arenaUnlock() {
    // Read before the press, while the unlock popup is still the one on screen.
    const std::string price = popupText(SubMenuNames::ENV_UNLOCK_POPUP, "Price");
    if (!pressNamed("UnlockButton", "press UnlockButton (arena " + std::to_string(choice_.arena) + " for " + price + " gold)")) {
        waiting("the arena's UNLOCK");
        return;
    }
    observe();
    if (!popupOpen(SubMenuNames::LOADING)) {
        fail("arena " + std::to_string(choice_.arena) + " did not start after its unlock");
        return;
    }
    next(Stage::Done);
    state_ = State::HandedOver;
}

void MenuWalk::level() {
    const int n = choice_.level;
    if (n < 1 || n > content::LevelCount()) {
        fail("no level " + std::to_string(n) + ": the ladder has levels 1 to " + std::to_string(content::LevelCount()));
        return;
    }
    const PlayerDataSerializeable* data = record();
    const std::string open = data ? std::to_string(data->LastUnlockedLevel) : "1";
    const std::string button = "Level" + std::to_string(n);
    if (!operable(button)) {
        // With the ladder open up to 5, a missing button for level 7 stops the walk at once, while
        // one for level 4 is waited for. Without player data the two cannot be told apart, so it
        // waits.
        if (data && n > data->LastUnlockedLevel)
            stop("level " + std::to_string(n) + " is locked: the ladder is open up to level " + open);
        else
            waiting("the button of level " + std::to_string(n));
        return;
    }
    pressNamed(button, "select level " + std::to_string(n));
    observe();
    // A locked level may still have a button that can be pressed; then the lock shows only as this
    // popup after the press.
    if (popupOpen(SubMenuNames::LEVEL_UNLOCK_POPUP)) {
        stop("level " + std::to_string(n) + " is locked: the ladder is open up to level " + open +
             ", and a video would open it");
    } else if (popupOpen(SubMenuNames::LOADING)) {
        next(Stage::Done);
        state_ = State::HandedOver;
    } else {
        fail("level " + std::to_string(n) + " did not start");
    }
}
