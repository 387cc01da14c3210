// The menu scene as the game builds it from its interface data: every screen and popup there
// with its caption, the stack and the back key across all of them, buttons pressed by name,
// the way into a single race, and the elimination panel's notice banner in a match.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "content/templates/ResultsTemplates.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "content/ui/InterfaceBuilder.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiNavigator.h"
#include "game/core/ProcessStart.h"
#include "game/hud/NotificationController.h"
#include "game/lobby/LobbyHooks.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/lobby/RivalCountryData.h"
#include "game/lobby/RivalsCountryController.h"
#include "game/match/DemoGameManagers.h"
#include "game/match/EliminationModeController.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/PromoButton.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/RaceHooks.h"
#include "game/results/ResultsServices.h"
#include "kits/rooms/RoomService.h"
#include "tests/content/MenuWorld.h"

using M = MenuNames;
using S = SubMenuNames;

namespace {

// Works the menu scene through its manager's methods, its static hooks, buttons pressed by name
// and fed keys, then checks which objects are visible and what the manager records. Screens and
// popups are found by their place in two lists that follow the order of the menu enums, so the
// caption test also pins the indices the other tests use. Flags and player data carry choices from
// one scene to another, and the manager is fetched afresh after each load of the menu. Input
// helpers tick a frame after acting, so checks that follow see the settled result.
class MenuScene : public content_testing::MenuWorld {
protected:
    MenuScene() : MenuWorld(5, "gravelmaw-menu-scene") {}
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::get().Tick();
    }
    // The name is a parameter because the scene answers to two spellings. The result may be null,
    // so a caller that wants a clear failure asserts on it first.
    MainMenuManager* Enter(const char* name = content::kMenuSceneName) {
        engine::SceneManager::LoadScene(name);
        Step(2);
        return MainMenuManager::Instance.get();
    }
    // Press and release get a frame each, so the game sees the key go down and the next call
    // starts with it up.
    static void Key(engine::KeyCode key) {
        engine::Input::FeedKey(key, true);
        Step();
        engine::Input::FeedKey(key, false);
        Step();
    }
    // A fatal assertion leaves only this helper, not the test that called it: a missing button is
    // reported by name and the test carries on.
    static void Press(const char* name) {
        ASSERT_NE(engine::UiNavigator::PressByName(name), nullptr) << name;
        Step();
    }
    // An empty reference counts as hidden, and an object that is itself active is still hidden if
    // a parent is switched off.
    static bool Visible(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    // A missing title or text component gives an empty string, so it shows up as a wrong caption
    // in the comparison instead of a crash.
    static std::string TitleOf(engine::GameObject& o) {
        engine::GameObject* title = content::ui::InterfaceBuilder::FindNear(o, "Title");
        auto* text = title ? title->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "";
    }

};

TEST_F(MenuScene, EveryScreenAndPopupIsBuiltFromTheDataWithItsCaption) {
    MainMenuManager* menu = Enter();
    ASSERT_NE(menu, nullptr);
    // The build must not have logged a single line containing "interface:"; a line that does is
    // printed with the failure.
    for (const auto& line : engine::LogSink::texts())
        EXPECT_EQ(line.find("interface:"), std::string::npos) << line;
    ASSERT_EQ(menu->menusList.size(), 6u);
    ASSERT_EQ(menu->subMenusList.size(), 19u);
    std::vector<std::string> captions;
    // Screens come first and popups after them, giving 6 + 19 = 25 captions. SETTINGS is therefore
    // popup 0 and LOADING... popup 5, the indices used further down.
    for (auto* list : {&menu->menusList, &menu->subMenusList})
        for (const auto& o : *list) {
            ASSERT_TRUE(o);
            captions.push_back(TitleOf(*o));
        }
    // The comparison covers order as well as wording. Two neighbouring popups share the caption
    // STORE, so a swap of those two would go unnoticed here.
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "GRAVELMAW", "GARAGE", "SELECT MODE", "SELECT ARENA", "ONLINE LOBBY", "LEVELS",
                            "SETTINGS", "UNLOCK TRUCK", "UPGRADE TRUCK", "NOT ENOUGH GOLD", "UNLOCK ARENA",
                            "LOADING...", "CONGRATULATIONS", "FREE GOLD", "RANK UP!", "NO VIDEO", "ADVERT",
                            "NO INTERNET", "RANK TOO LOW", "NOT ENOUGH CASH", "FREE NITRO", "STORE", "STORE",
                            "EXCHANGE", "LEVEL LOCKED"}));
    // the balances of a new save in the header, the player's name in capitals
    EXPECT_EQ(menu->PlayerGoldText->text, "2000");
    EXPECT_EQ(menu->PlayerCashText->text, "5000");
    EXPECT_EQ(menu->PlayerRankText->text, "1");
    EXPECT_EQ(menu->PlayerNitrosText->text, "3");
    EXPECT_EQ(menu->playerName->text, "PLAYER");
    EXPECT_TRUE(menu->exitDialog && menu->customAdButton && menu->flagMaterial && menu->shareNotice);
    EXPECT_EQ(menu->helmetsSpriteList.size(), 4u);
    // every button offered does something: it calls an operation, or it is shown switched off
    // (a promotion button takes its click when it is first shown, as the main menu's is)
    for (engine::Button* b : engine::CurrentScene().FindObjectsOfType<engine::Button>(true))
        EXPECT_TRUE(!b->interactable || b->onClick.hasListeners() ||
                    (b->gameObject().GetComponent<PromoButton>() && !b->gameObject().activeInHierarchy()))
            << b->gameObject().name;
    // The loop above excuses a promotion button only while it is hidden. This one is on the
    // visible main menu, so its click must already be connected.
    auto* promo = content::ui::InterfaceBuilder::FindNear(*menu->menusList[0], "PromoButton");
    ASSERT_TRUE(promo && promo->activeInHierarchy());
    EXPECT_TRUE(promo->GetComponent<engine::Button>()->onClick.hasListeners());
    // the bots' rival table and the saved code's entry on the first frame
    ASSERT_TRUE(RivalsCountryController::Instance);
    EXPECT_GT(RivalsCountryController::Instance->rivalCountryDataList.size(), 10u);
}

TEST_F(MenuScene, BothNamesOfTheMenuSceneLoadIt) {
    for (const char* name : {"UIscene", "UIScene"}) {
        MainMenuManager* menu = Enter(name);
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_TRUE(content::IsMenuScene(engine::SceneManager::GetActiveSceneName()));
        EXPECT_EQ(menu->menusList.size(), 6u);
    }
    EXPECT_FALSE(content::IsMenuScene("StadiumRaceTrack"));
}

TEST_F(MenuScene, TheMatchesRankUpAndGarageEndsOpenTheirScreensAtTheNextVisit) {
    // Lambdas that capture nothing convert to plain function pointers, so each row can hold its
    // own way of ending a match.
    struct Case {
        void (*end)();
        M menu;
        bool rankUpPopup;
    };
    const Case cases[] = {
        {[] { ResultsServices::RankUp(); }, M::MAIN_MENU, true},   // room-match results
        {[] { RaceHooks::RankUp(); }, M::MAIN_MENU, true},         // a time trial
        {[] { ResultsServices::GoToGarage(); }, M::VEHICLE_MENU, false},  // the race results' Continue
    };
    for (const Case& c : cases) {
        // Must run before the menu is entered, because it only leaves a request behind that the
        // menu acts on when it loads.
        c.end();
        MainMenuManager* menu = Enter();
        EXPECT_EQ(menu->currentMenuName, c.menu);
        // For the garage row this only rules out the rank-up popup; another popup being open would
        // not fail it.
        EXPECT_EQ(menu->isSubMenuVisible && menu->currentSubMenu == S::LEVEL_UP, c.rankUpPopup);
        // A flag left standing would open its screen again on the next visit and spoil the
        // following row.
        EXPECT_FALSE(MainMenuManager::isRankUp || MainMenuManager::isGoToGrage) << "consumed";
    }
}

TEST_F(MenuScene, TheLobbyPanelWorksTheMenusThroughItsHooks) {
    MainMenuManager* menu = Enter();
    ASSERT_TRUE(menu->multiLobbyPanel);
    EXPECT_EQ(menu->multiLobbyPanel.get(), MultiLobbyPanel::Instance.get());
    EXPECT_EQ(menu->menusList[4]->name, "LobbyScreen") << "the lobby panel's own screen";
    LobbyHooks::openLobbyMenu();
    Step();
    EXPECT_EQ(menu->currentMenuName, M::MULTI_PLAYER);
    EXPECT_TRUE(Visible(menu->menusList[4]));
    // With leaving disabled, the Escape below must change nothing and the lobby must stay the
    // current menu.
    LobbyHooks::setLeaveEnable(false);  // in a room
    Key(engine::KeyCode::Escape);
    EXPECT_EQ(menu->currentMenuName, M::MULTI_PLAYER);
    LobbyHooks::showLoadingMenu();
    LobbyHooks::showLoadingMenu();  // once is enough
    EXPECT_TRUE(Visible(menu->subMenusList[5]));
    // The popup was asked for twice but is closed once, and the back step below must then reach
    // the main menu.
    menu->CloseSubMenu();
    LobbyHooks::setLeaveEnable(true);  // the room was left
    LobbyHooks::handleBackMenu();
    EXPECT_EQ(menu->currentMenuName, M::MAIN_MENU);
    EXPECT_FALSE(Visible(menu->menusList[4]));
    EXPECT_EQ(LobbyHooks::playerSprite(2), menu->helmetsSpriteList[2]);
}

TEST_F(MenuScene, TheStackAndTheBackKeyWorkAcrossEveryScreenAndPopup) {
    MainMenuManager* menu = Enter();
    // Starts at 1 because 0 is the main menu, the screen that Escape has to return to in each
    // round.
    for (int i = 1; i < kMenuCount; ++i) {
        menu->showMenu(static_cast<M>(i));
        Step();
        EXPECT_TRUE(Visible(menu->menusList[static_cast<size_t>(i)])) << i;
        EXPECT_FALSE(Visible(menu->menusList[0])) << i;
        Key(engine::KeyCode::Escape);
        EXPECT_TRUE(Visible(menu->menusList[0])) << i;
        EXPECT_FALSE(Visible(menu->menusList[static_cast<size_t>(i)])) << i;
    }
    // Popups start at 0, and closing one must leave the main menu showing underneath.
    for (int i = 0; i < kSubMenuCount; ++i) {
        menu->showSubMenu(static_cast<S>(i));
        Step();
        EXPECT_TRUE(Visible(menu->subMenusList[static_cast<size_t>(i)])) << i;
        Key(engine::KeyCode::Escape);
        EXPECT_FALSE(Visible(menu->subMenusList[static_cast<size_t>(i)])) << i;
        EXPECT_TRUE(Visible(menu->menusList[0])) << i;
    }
    // After all those openings and closings a single entry must remain; a leftover would make the
    // next Escape go back a step instead of opening the exit dialog.
    EXPECT_EQ(menu->menusStack, std::vector<M>{M::MAIN_MENU});
    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(Visible(menu->exitDialog));
}

TEST_F(MenuScene, ButtonsPressedByNameOrWithTheKeysDoWhatTheySay) {
    MainMenuManager* menu = Enter();
    Press("DriveButton");
    EXPECT_EQ(menu->currentMenuName, M::VEHICLE_MENU);
    Press("RaceButton");
    EXPECT_EQ(menu->currentMenuName, M::MODE_SELCT_MENU);
    // Back undoes one step at a time: from mode selection to the garage, then from the garage to
    // the main menu.
    Press("BackButton");
    EXPECT_EQ(menu->currentMenuName, M::VEHICLE_MENU);
    Press("BackButton");
    EXPECT_EQ(menu->currentMenuName, M::MAIN_MENU);

    Press("FreeNitroButton");
    EXPECT_EQ(menu->currentSubMenu, S::NITROS);
    Press("WatchButton");  // no advert manager in this game yet: no video
    EXPECT_EQ(menu->currentSubMenu, S::NO_VIDEO_POPUP);
    // One press is enough: the no-video popup took the place of the nitro offer, so closing it
    // must not bring the offer back.
    Press("CloseButton");
    EXPECT_FALSE(menu->isSubMenuVisible);
    Press("SettingsButton");
    EXPECT_TRUE(Visible(menu->subMenusList[0]));
    Press("CloseButton");

    // the keyboard: the focus starts on DRIVE; Tab goes on to SETTINGS, Return presses it
    Step();
    ASSERT_NE(engine::EventSystem::selected(), nullptr);
    // Dropping the focus shows that the first arrow key picks the default button again and does
    // not need an existing selection.
    engine::EventSystem::SetSelected(nullptr);
    Key(engine::KeyCode::DownArrow);
    EXPECT_EQ(engine::EventSystem::selected()->gameObject().name, "DriveButton");
    Key(engine::KeyCode::Tab);
    Key(engine::KeyCode::Return);
    EXPECT_TRUE(Visible(menu->subMenusList[0]));
    Key(engine::KeyCode::Escape);

    Press("QuitButton");
    EXPECT_TRUE(Visible(menu->exitDialog));
    EXPECT_EQ(engine::EventSystem::selected()->gameObject().name, "NoButton") << "the safe answer first";
    // Return presses the focused NoButton, so the dialog closes and the game goes on.
    Key(engine::KeyCode::Return);
    EXPECT_FALSE(Visible(menu->exitDialog));

    // The presses come one after another with no frame between them, and the single tick
    // afterwards must be enough for the header to show rank 10, where a new save shows 1.
    for (int i = 0; i < 51; ++i) engine::UiNavigator::PressByName("VersionButton");
    Step();
    EXPECT_EQ(menu->PlayerRankText->text, "10");
}

TEST_F(MenuScene, SingleRaceFromTheMenuLoadsTheStadiumBehindTheLoadingHint) {
    MainMenuManager* menu = Enter();
    Press("DriveButton");
    Press("RaceButton");
    Press("SingleRaceButton");
    EXPECT_EQ(menu->currentMenuName, M::ENVIORNMENT_SELECTION);
    Press("Arena1");
    EXPECT_TRUE(Visible(menu->subMenusList[5])) << "the loading popup";
    // Leaving is locked while the scene loads; the last check of this test makes sure that a new
    // visit to the menu unlocks it.
    EXPECT_FALSE(menu->isLeaveEnable);
    // The hint appears letter by letter, so half a second in it may be incomplete and is only
    // required not to be empty.
    Step(30);
    auto* hint = content::ui::InterfaceBuilder::FindNear(*menu->subMenusList[5], "HintText")->GetComponent<engine::Text>();
    EXPECT_FALSE(hint->text.empty()) << "a hint being typed";
    // Stops on the first frame in the arena and gives up after 400 frames; the assertion below
    // then reports a load that never came.
    for (int i = 0; i < 400 && engine::SceneManager::GetActiveSceneName() != "StadiumRaceTrack"; ++i) Step();
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "StadiumRaceTrack");
    EXPECT_TRUE(DemoGameManagers::Instance);
    // The choices made by button must survive the scene change in the player's record: mode 2 for
    // the single race and environment 1 for Arena1.
    EXPECT_EQ(PlayerDataController::Instance->playerData.CurrentMode, 2);
    EXPECT_EQ(PlayerDataController::Instance->playerData.CurrentEnvironment, 1);

    // the banner of the elimination panel: a notice sent while another shows waits until the
    // first has slid out, and half a second more
    auto* panel = EliminationModeController::Instance.get();
    ASSERT_NE(panel, nullptr);
    NotificationController* banner = panel->notificationController.get();
    ASSERT_NE(banner, nullptr) << "the banner binds itself to the panel";
    panel->showNotification("Bravo is out", false);
    // Sent with no frame in between, so the first notice is sure to be showing and this one has to
    // queue; the text check below would catch it overwriting the first.
    panel->showNotification("Two left", false);
    EXPECT_TRUE(banner->gameObject().activeInHierarchy());
    EXPECT_EQ(banner->notificationText->text, "Bravo is out");
    // Read before any tick, so it is the time at which the first notice was sent.
    const double shown = engine::Time::timeAsDouble();
    double slidOut = 0, next = 0;
    // Zero means "not seen yet" for both times. The loop ends once the second notice is up, or
    // after 600 frames, when the assertions below catch a time still at zero.
    for (int i = 0; i < 600 && next == 0; ++i) {
        Step();
        if (slidOut == 0 && !banner->gameObject().activeSelf()) slidOut = engine::Time::timeAsDouble();
        if (banner->gameObject().activeSelf() && banner->notificationText->text == "Two left") next = engine::Time::timeAsDouble();
    }
    ASSERT_GT(slidOut, 0);
    ASSERT_GT(next, 0);
    // If the first notice went up at 10 s and timeToMove were 2, it would be gone at 12.35 s and
    // the second would show at 12.85 s. At 60 frames a second the tolerances allow about three
    // frames here and fewer than two for the half-second gap.
    EXPECT_NEAR(slidOut - shown, banner->timeToMove + 0.35, 0.05) << "stays, then slides out";
    EXPECT_NEAR(next - slidOut, 0.5, 0.03);

    // back in the menu the back key works again
    engine::SceneManager::LoadScene(content::kMenuSceneName);
    Step(2);
    EXPECT_TRUE(MainMenuManager::Instance->isLeaveEnable);
}

}  // namespace

namespace {

// The room-match results: their CONTINUE, and the back key that presses it, leave the match.
TEST_F(MenuScene, TheResultsContinueAndTheBackKeyLeaveTheMatch) {
    Enter();
    for (bool byKey : {false, true}) {
        auto& room = rooms::RoomService::Instance();
        // Offline mode lets the join below make a local room without a server; each round needs a
        // new one, because the round before has left its room.
        room.SetOfflineMode(true);
        room.JoinRandomRoom({{"gameType", rooms::Value(1)}}, 4);
        Step(2);
        ASSERT_TRUE(room.InRoom());
        engine::GameObject* canvas = engine::CurrentScene().CreateGameObject("Results Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>()->sortingOrder = 40;
        // Parented to the test's own canvas, so destroying the canvas at the end of the round
        // takes the results with it and the next round finds no old Continue button.
        engine::Prefabs::Instantiate(content::kMultiplayerResultsTemplate, {}, {}, &canvas->transform());
        Step();
        if (byKey)
            Key(engine::KeyCode::Escape);
        else
            Press("Continue");
        // Gives the leave request two more frames to take effect before the room is checked.
        Step(2);
        EXPECT_FALSE(room.InRoom()) << (byKey ? "Escape" : "CONTINUE");
        engine::Destroy(canvas);
        Step();
    }
}

}  // namespace
