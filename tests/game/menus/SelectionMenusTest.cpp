// The mode menu's table, gates and nitro offer, the arena cards and their unlock, and the level
// ladder, on the menu controller with a save of four arenas.
#include <gtest/gtest.h>

#include <tuple>

#include "SelectionTestSupport.h"
#include "engine/core/Application.h"
#include "kits/analytics/Analytics.h"

using namespace menu_test;
using M = MenuNames;
using S = SubMenuNames;

namespace {

// The game-wide mode flags and the record's selections a match reads.
struct Flags {
    // The order of these fields is relied on: Now() and the expected values in the tests fill them
    // by position.
    bool timeTrial, demolition, levelMode, lastMan;
    int levelNumber;
    MConstants::GAME_MODES gameMode;
    int currentMode;
    // Compares every field, so one check catches a choice that sets its own flags correctly but
    // also disturbs another.
    bool operator==(const Flags&) const = default;
};

// The menus, the lobby and the arena cards used by these tests come from SelectionTest. This class
// adds a way to photograph the mode flags before and after a choice.
class SelectionMenus : public SelectionTest {
protected:
    Flags Now() {
        return {MultiPlayerGame::isTimeTrial, MultiPlayerGame::isDemolition, MultiPlayerGame::isLevelMode,
                MultiPlayerGame::isLastManStandingMode, MConstants::CurrentLevelNumber, MConstants::CurrentGameMode,
                Record().CurrentMode};
    }
    // Every flag set the "wrong" way, so a choice has to clear what is not its own.
    void Dirty() {
        MultiPlayerGame::isTimeTrial = MultiPlayerGame::isDemolition = MultiPlayerGame::isLevelMode =
            MultiPlayerGame::isLastManStandingMode = true;
        // Level 9 differs from the 1 that the mode cases expect, so a choice that forgets to reset
        // the level shows up.
        MConstants::CurrentLevelNumber = 9;
        MConstants::CurrentGameMode = MConstants::FREE;
        // No mode has the id 99. A case that still expects 99 afterwards is saying that the choice
        // leaves the record's mode alone, as the online modes do.
        Record().CurrentMode = 99;
    }
    void OpenModes() {
        menu->showMenu(M::MODE_SELCT_MENU);
        Step();
    }
    // The tests mostly compare this count before and after a step, so events sent earlier do not
    // disturb them.
    static size_t GameModeEvents() { return analytics::Analytics::Count("GameMode"); }
};

TEST_F(SelectionMenus, EachModeSetsItsFlagsAndLeadsOnToItsMenuOrTheLobby) {
    using G = MConstants::GAME_MODES;
    struct Case {
        int id;
        Flags flags;
        M menu;  // MULTI_PLAYER: the lobby's online start
        const char* name;
    };
    // {timeTrial, demolition, levelMode, lastMan, level number, game mode, the record's mode}
    const Case cases[] = {
        {1, {false, false, false, false, 1, G::MULTI_PLAYER, 99}, M::MULTI_PLAYER, "MultiPlayerRace"},
        {2, {false, false, false, false, 1, G::FREE, 2}, M::ENVIORNMENT_SELECTION, "SingleRace"},
        {3, {false, false, false, true, 1, G::MULTI_PLAYER, 99}, M::MULTI_PLAYER, "LastMan"},
        {4, {true, false, false, false, 1, G::FREE, 4}, M::ENVIORNMENT_SELECTION, "TimeTrial"},
        {5, {false, true, false, false, 1, G::MULTI_PLAYER, 99}, M::MULTI_PLAYER, "Demolition"},
        // the ladder, once shown, takes its selected level
        {6, {false, false, true, false, 1, G::LEVEL, 6}, M::LEVEL_SELECTION, "Levels"},
    };
    // High enough to pass both rank gates, 3 for last man and 2 for time trial, so no case is
    // stopped by the rank popup.
    Record().Rank = 10;
    for (const Case& c : cases) {
        OpenModes();
        // Done after the menu has opened, so the wrong values are still in place when the choice
        // is made.
        Dirty();
        size_t events = GameModeEvents();
        modes->SelectMode(c.id);
        EXPECT_EQ(Now(), c.flags) << c.name;
        // Online modes do not lead to a menu of their own here. The sign that they went on is the
        // lobby's state, while the offline ones are checked by the menu they open.
        if (c.menu == M::MULTI_PLAYER)
            EXPECT_EQ(lobby->currentGameState, MultiLobbyPanel::GameState::LOBBY) << c.name << ": the lobby logs in";
        else
            EXPECT_EQ(menu->currentMenuName, c.menu) << c.name;
        // Has to hold before the next line reads the last event, or that line might look at an
        // older one.
        ASSERT_EQ(GameModeEvents(), events + 1) << c.name;
        EXPECT_EQ(analytics::Analytics::Last("GameMode")->parameters.at("Mode"), c.name);
        // Put back by hand so that the next online mode has to move the lobby itself and cannot
        // pass on the state left by this one.
        lobby->currentGameState = MultiLobbyPanel::GameState::WAITING;
    }
    OpenModes();
    Flags before = Now();
    modes->SelectMode(7);  // no such mode
    EXPECT_EQ(Now(), before);
}

TEST_F(SelectionMenus, OneChargeAndAVideoReadyOfferNitroFirstAndItsWayOutGoesOnToTheArenas) {
    struct Case {
        int charges;
        bool video;
        bool offered;
    };
    // Only exactly one charge together with a ready video brings the offer. The other three cases
    // each break one condition: no charge, two charges, or no video.
    for (const Case& c : {Case{1, true, true}, Case{0, true, true}, Case{2, true, false}, Case{1, false, false}}) {
        Record().NitrosCount = c.charges;
        videoReady = c.video;
        OpenModes();
        Dirty();
        modes->SelectMode(2);
        if (!c.offered) {
            EXPECT_EQ(menu->currentMenuName, M::ENVIORNMENT_SELECTION) << c.charges << c.video;
            continue;
        }
        EXPECT_EQ(OpenPopup(), static_cast<int>(S::NITROS));
        EXPECT_EQ(menu->currentMenuName, M::MODE_SELCT_MENU) << "nothing chosen yet";
        // Dirty() set this flag and mode 2 clears it, so finding it still set proves that the
        // choice is being held back while the offer is open.
        EXPECT_TRUE(MultiPlayerGame::isTimeTrial) << "no flag changed behind the offer";
        menu->CloseSubMenu();
        // No id is passed, so the mode chosen before the offer has to be remembered until now. The
        // flags are cleared and the arena menu opened only at this point.
        modes->CallBackId();  // "no thanks"
        EXPECT_EQ(menu->currentMenuName, M::ENVIORNMENT_SELECTION);
        EXPECT_FALSE(MultiPlayerGame::isTimeTrial);
        EXPECT_FALSE(modes->isNitrosMessageShown);
        modes->CallBackId();  // the way out of an offer nobody made does nothing
        EXPECT_EQ(menu->menusStack.back(), M::ENVIORNMENT_SELECTION);
    }
}

TEST_F(SelectionMenus, BelowTheirRankLastManAndTimeTrialShowTheRankPopupAndChangeNoFlag) {
    OpenModes();
    EXPECT_TRUE(modes->lastManLockedUI->activeSelf());
    EXPECT_EQ(modes->lastManRankText->text, "3");
    EXPECT_TRUE(modes->timeTrialLockedUI->activeSelf());
    EXPECT_EQ(modes->timeTrialTimeTrialText->text, "2");
    // Each pair is a mode and the rank it needs. A new player has rank 1 and is stopped by both.
    for (auto [id, needed] : {std::pair{3, "3"}, std::pair{4, "2"}}) {
        Dirty();
        Flags before = Now();
        size_t events = GameModeEvents();
        modes->SelectMode(id);
        EXPECT_EQ(OpenPopup(), static_cast<int>(S::RANK_INFO)) << id;
        EXPECT_EQ(modes->infoController->requiredRank->text, needed);
        EXPECT_EQ(modes->infoController->currentRank->text, "1");
        EXPECT_EQ(Now(), before) << id;
        EXPECT_EQ(GameModeEvents(), events) << "a stopped choice sends no event";
        menu->CloseSubMenu();
    }
    // Rank 3 is exactly what last man asks for, so this also checks that reaching the limit is
    // enough.
    Record().Rank = 3;
    // Leaving first makes the next call a real opening, which is when the locks are brought up to
    // date with the new rank.
    menu->BackToStartMenu();
    OpenModes();
    EXPECT_FALSE(modes->lastManLockedUI->activeSelf());
    EXPECT_FALSE(modes->timeTrialLockedUI->activeSelf());
}

TEST_F(SelectionMenus, WithoutAConnectionTheOnlineModesShowNoInternetAfterClearingWhatCameFirst) {
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    Record().Rank = 10;
    OpenModes();
    Dirty();
    // Demolition meets the connection check after clearing only the time trial flag. Everything
    // else keeps its dirty value, including level 9.
    modes->SelectMode(5);
    EXPECT_EQ(OpenPopup(), static_cast<int>(S::NO_INTERNET));
    EXPECT_EQ(Now(), (Flags{false, true, true, true, 9, MConstants::FREE, 99})) << "only the time trial cleared";
    EXPECT_EQ(lobby->currentGameState, MultiLobbyPanel::GameState::WAITING) << "no login";
    Dirty();
    modes->SelectMode(1);
    // The race gets further before it is stopped: three flags are cleared and the level is set to
    // 1, but last man, the game mode and the record's mode stay dirty. The extra parentheses keep
    // the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(Now(), (Flags{false, false, false, true, 1, MConstants::FREE, 99}));
    EXPECT_EQ(analytics::Analytics::Count("GameMode"), 0u);
}

TEST_F(SelectionMenus, TheNamePanelOpensOnTheFirstVisitOfAPlayerStillCalledPlayer) {
    OpenModes();
    EXPECT_TRUE(lobby->setNamePanel->activeSelf());
    // Opening the panel uses this flag up. It is shared by the whole run and not tied to the menu,
    // so the second visit below stays quiet.
    EXPECT_FALSE(MConstants::isShowName);
    menu->handleBackMenu();
    EXPECT_FALSE(lobby->setNamePanel->activeSelf()) << "leaving the menu closes it";
    OpenModes();
    EXPECT_FALSE(lobby->setNamePanel->activeSelf()) << "once a run";
}

TEST_F(SelectionMenus, AnOwedInterstitialShowsItsNoticeAndPlaysHalfASecondLater) {
    int shown = 0;
    MenuServices::isMenuAdReady = [] { return true; };
    MenuServices::showMenuInterstitial = [&] { ++shown; };
    // Marks an advert as owed. Opening the menu has to clear the flag, or the same advert would be
    // due again on the next visit.
    MConstants::isToShowAd = true;
    OpenModes();
    EXPECT_EQ(OpenPopup(), static_cast<int>(S::VIEWING_AD));
    EXPECT_FALSE(MConstants::isToShowAd);
    // 0.4 seconds and then 0.2 more make 0.6, so the two checks stand on either side of the half
    // second.
    StepGameSeconds(0.4);
    EXPECT_EQ(shown, 0);
    StepGameSeconds(0.2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(OpenPopup(), -1);
}

TEST_F(SelectionMenus, LevelsAboveTheNextDoNothingTheNextAsksForAVideoAndOpenOnesStart) {
    // With five levels open, level 6 is the next one and level 7 lies beyond it, which gives the
    // three kinds of click tried below.
    Record().LastUnlockedLevel = 5;
    Record().currentSelectLevel = 2;
    menu->showMenu(M::LEVEL_SELECTION);
    Step();
    EXPECT_EQ(MConstants::CurrentLevelNumber, 2) << "the ladder opens on the selected level";
    ladder->onLevelClick(7);
    EXPECT_EQ(OpenPopup(), -1);
    EXPECT_EQ(Record().currentSelectLevel, 2);
    ladder->onLevelClick(6);
    EXPECT_EQ(OpenPopup(), static_cast<int>(S::LEVEL_UNLOCK_POPUP));
    menu->CloseSubMenu();
    // Set so that the check further down shows that starting a level clears it.
    MConstants::isTimeStart = true;
    ladder->onLevelClick(5);
    EXPECT_EQ(Record().currentSelectLevel, 5);
    EXPECT_EQ(MConstants::CurrentLevelNumber, 5);
    EXPECT_EQ(lobby->levelsToLoad, "LevelsMode");
    EXPECT_FALSE(MConstants::isTimeStart);
    EXPECT_FALSE(menu->isLeaveEnable);
    EXPECT_EQ(OpenPopup(), static_cast<int>(S::LOADING));
    EXPECT_TRUE(lobby->isOffLine) << "the lobby's offline start";
}

TEST_F(SelectionMenus, TheLadderAsksForTheBannerAndTheModeAndArenaMenusTakeItDown) {
    bool up = false;
    MenuServices::requestBanner = [&] { up = true; };
    MenuServices::removeBanner = [&] { up = false; };
    // The ladder comes before each of the other two, so both are entered with the banner up and
    // have something to take down.
    const std::tuple<M, bool> screens[] = {{M::LEVEL_SELECTION, true}, {M::MODE_SELCT_MENU, false},
                                           {M::LEVEL_SELECTION, true}, {M::ENVIORNMENT_SELECTION, false}};
    for (const auto& [screen, bannerShown] : screens) {
        menu->showMenu(screen);
        Step();
        EXPECT_EQ(up, bannerShown) << MenuNameText(screen);
    }
    // The hooks refer to a local variable of this test, so they must not outlive it.
    MenuServices::requestBanner = nullptr;
    MenuServices::removeBanner = nullptr;
}

TEST_F(SelectionMenus, AWatchedVideoOpensTheNextLevelSelectsAndSavesIt) {
    bool asked = false;
    MenuServices::showRewardedAdForLevelUnlock = [&] { asked = true; };
    menu->showMenu(M::LEVEL_SELECTION);
    Step();
    // The button only asks for the video. Nothing is unlocked until UnlockLevel is called, which
    // the test does itself in place of a finished advert.
    ladder->UnlockLevelButtonClik();
    EXPECT_TRUE(asked);
    ladder->UnlockLevel();  // the advert manager, when the video completes
    EXPECT_EQ(Record().LastUnlockedLevel, 2);
    EXPECT_EQ(Record().currentSelectLevel, 2);
    EXPECT_EQ(MConstants::CurrentLevelNumber, 2);
    EXPECT_EQ(Saved()->LastUnlockedLevel, 2);
    // The list counts from 0, so entry 1 is the button for level 2.
    EXPECT_EQ(ladder->levelsList[1]->state(), LevelUIController::State::Unlocked) << "the buttons show it";
    // Clearing the hook serves twice: it drops the reference to the local flag, and it sets up the
    // case with nobody to show a video.
    MenuServices::showRewardedAdForLevelUnlock = nullptr;
    ladder->UnlockLevelButtonClik();
    EXPECT_EQ(OpenPopup(), static_cast<int>(S::NO_VIDEO_POPUP)) << "no advert manager: no video";
}

TEST_F(SelectionMenus, ALockedArenaWithEnoughGoldUnlocksThroughItsPopupSavesAndStarts) {
    // Enough for the second arena's price of 2500, with 3000 - 2500 = 500 left to check in the
    // record, the file and the label.
    Record().PlayerGold = 3000;
    menu->showMenu(M::ENVIORNMENT_SELECTION);
    Step();
    EXPECT_EQ(cards[1]->priceText->text, "2500");
    EXPECT_TRUE(cards[1]->lockOverLay->activeSelf());
    arenas->SelectEnviornMent(2);
    // The locked arena is already recorded as the current one before it is paid for.
    EXPECT_EQ(Record().CurrentEnvironment, 2);
    ASSERT_EQ(OpenPopup(), static_cast<int>(S::ENV_UNLOCK_POPUP));
    EXPECT_EQ(unlockPrice->text, "2500");
    EXPECT_TRUE(lobby->levelsToLoad.empty()) << "nothing starts before the confirmation";
    // One call pays, unlocks, saves and starts the race, so all the checks below follow from it.
    arenas->UnlockEnviornment();
    EXPECT_EQ(Record().PlayerGold, 500);
    EXPECT_FALSE(Record().envioronmentList[1].isLocked);
    std::optional<PlayerDataSerializeable> saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->envioronmentList[1].isLocked);
    EXPECT_EQ(saved->PlayerGold, 500);
    EXPECT_EQ(lobby->levelsToLoad, "GreenRaceTrack") << "started without another click";
    EXPECT_EQ(OpenPopup(), static_cast<int>(S::LOADING));
    EXPECT_FALSE(menu->isLeaveEnable);
    EXPECT_EQ(menu->PlayerGoldText->text, "500");
}

TEST_F(SelectionMenus, ALockedArenaBeyondTheGoldShowsTheShortfallForTheArena) {
    OutOfCashMenu::isCarBuy = true;  // left over from the garage
    menu->showMenu(M::ENVIORNMENT_SELECTION);
    Step();
    arenas->SelectEnviornMent(2);
    EXPECT_EQ(OpenPopup(), static_cast<int>(S::OUT_OF_CASH));
    EXPECT_FALSE(OutOfCashMenu::isCarBuy);
    // The price of 2500 less the 2000 gold of a new save. The popup shows the missing part next to
    // the gold held.
    EXPECT_EQ(goldMissing->text, "500");
    EXPECT_EQ(goldHeld->text, "2000");
    EXPECT_TRUE(Record().envioronmentList[1].isLocked);
    EXPECT_TRUE(lobby->levelsToLoad.empty());
}

TEST_F(SelectionMenus, AnArenaStillToComeCannotBeChosenPaidForOrLoaded) {
    // scenes are the process's: whatever another test stood in for, arenas 3 and 4 are not built
    for (int id : {3, 4}) engine::SceneManager::Unregister(EnviornmentSelectionMenu::ArenaScene(id));
    // More than enough gold, so the price cannot be what keeps these arenas shut.
    Record().PlayerGold = 50000;
    menu->showMenu(M::ENVIORNMENT_SELECTION);
    Step();
    for (int id : {3, 4}) {
        // Arena ids start at 1 and the cards at 0.
        EnvironmentLockController* c = cards[static_cast<size_t>(id - 1)];
        EXPECT_TRUE(c->comingSoon->activeSelf()) << id;
        EXPECT_FALSE(c->cardButton->interactable) << id;
        arenas->SelectEnviornMent(id);
        EXPECT_EQ(OpenPopup(), -1) << id;
        // Unlike a locked arena that is only too dear, one without a scene does not even become
        // the current selection.
        EXPECT_EQ(Record().CurrentEnvironment, 1) << id;
    }
    EXPECT_TRUE(lobby->levelsToLoad.empty());
    EXPECT_FALSE(cards[1]->comingSoon->activeSelf()) << "arena 2's scene is in the game";
    // An empty scene will do, because the card only depends on a scene being registered under this
    // name.
    engine::SceneManager::Register("Track01_Mobile", [](engine::Scene&) {});
    // Leaving and coming back makes the cards look again, since they are set up when the menu
    // opens.
    menu->handleBackMenu();
    menu->showMenu(M::ENVIORNMENT_SELECTION);
    Step();
    EXPECT_FALSE(cards[2]->comingSoon->activeSelf()) << "the track opens the day its scene is there";
    EXPECT_TRUE(cards[2]->cardButton->interactable);
    // Registered scenes are shared by the process, so this one is taken out again for the tests
    // that expect arena 3 to be missing.
    engine::SceneManager::Unregister("Track01_Mobile");
}

TEST_F(SelectionMenus, InTimeTrialsAnOpenCardShowsItsBestTimeAndANewArenaShowsTwentyFiveMinutes) {
    // Gives arena 3 a scene, so that its card shows an ordinary lock here and not the notice for
    // an arena still to come.
    engine::SceneManager::Register("Track01_Mobile", [](engine::Scene&) {});
    // One time in seconds for each arena, in card order. 1500 is 25 times 60 and shows as 25:00.0.
    // 83.47 is one minute and 23.47 seconds and shows as 1:23.4, so the tenths are cut off and not
    // rounded up to 5.
    Record().BestTime = {83.47f, 1500, 1500, 1500};
    Record().envioronmentList[1].isLocked = false;
    MultiPlayerGame::isTimeTrial = true;
    menu->showMenu(M::ENVIORNMENT_SELECTION);
    Step();
    EXPECT_TRUE(cards[1]->bestTime->activeSelf());
    EXPECT_EQ(cards[1]->BestTimeValue->text, "25:00.0");
    EXPECT_EQ(cards[0]->BestTimeValue->text, "1:23.4");
    EXPECT_FALSE(cards[2]->bestTime->activeSelf()) << "a locked card keeps its lock";
    EXPECT_TRUE(cards[2]->lockOverLay->activeSelf());
    engine::SceneManager::Unregister("Track01_Mobile");
    // The flag is changed before the menu is opened again, because the cards choose between times
    // and none on opening.
    MultiPlayerGame::isTimeTrial = false;
    menu->handleBackMenu();
    menu->showMenu(M::ENVIORNMENT_SELECTION);
    Step();
    EXPECT_FALSE(cards[0]->bestTime->activeSelf()) << "a single race shows no times";
    EXPECT_FALSE(cards[0]->lockOverLay->activeSelf());
}

TEST_F(SelectionMenus, AnOpenArenaStartsAtOnceThroughTheLobbysOfflineStart) {
    menu->showMenu(M::ENVIORNMENT_SELECTION);
    Step();
    // The first arena is open in a new save, so no popup stands between the click and the start.
    arenas->SelectEnviornMent(1);
    EXPECT_EQ(lobby->levelsToLoad, "StadiumRaceTrack");
    EXPECT_TRUE(lobby->isOffLine);
    EXPECT_TRUE(MultiPlayerGame::isSinglePlayer);
    EXPECT_EQ(OpenPopup(), static_cast<int>(S::LOADING));
}

}  // namespace
