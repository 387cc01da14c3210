// The race results of the level ladder, switched on by the HUD when the player finishes.
#include <cstdint>
#include <limits>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/hud/HudMenuManager.h"
#include "game/results/GameOverMenuManager.h"
#include "kits/rooms/RoomService.h"
#include "tests/game/results/ResultsTestSupport.h"

using engine::GameObject;
using engine::Random;
using results_test::AddChild;
using results_test::AddLabel;

namespace {

// A seed whose sixth draw makes the experience factor exactly 2.
constexpr unsigned kSeedWithExperienceFactorTwo = 9365866;

// The rewards a race draws from a freshly seeded random source: cash, gold, experience, then
// for a winner the three factors, each cut to its whole part.
struct Draw {
    int cash, gold, experience;
    // Factors of 1 let a loser's draw go through the same arithmetic as a winner's without
    // changing the amounts.
    int cashFactor = 1, goldFactor = 1, experienceFactor = 1;
};

// Predicts a race's rewards by repeating the panel's random calls. The order and the ranges must
// match the panel's exactly, since each call advances the shared generator and one extra or
// swapped draw would shift all those after it.
Draw DrawFor(unsigned seed, bool winner) {
    Random::InitState(seed);
    // Braces make the three calls run from left to right, so cash is drawn first, then gold, then
    // experience; function-style parentheses would not fix that order for arguments. The integer
    // ranges leave out their upper end, so cash is 999 at most.
    Draw d{Random::Range(500, 1000), Random::Range(100, 150), Random::Range(200, 300)};
    if (winner) {
        // The cast drops the fraction: a draw of 2.9 pays double, and triple pay needs at least
        // 3.0.
        d.cashFactor = static_cast<int>(Random::Range(1.5f, 3.2f));
        d.goldFactor = static_cast<int>(Random::Range(1.5f, 2.5f));
        // Every draw below 2.0 is cut to 1, so only the very top of the range doubles the
        // experience.
        d.experienceFactor = static_cast<int>(Random::Range(1.5f, 2.0f));
    }
    return d;
}

// Holds a HUD and a results panel that is wired up but switched off. Switching the panel on is
// what pays the rewards and fills the views, so each Finish call stands for one completed race.
// The save record is absent until a test calls CreateSaveController.
class GameOverMenuManagerTest : public ::testing::Test, public results_test::World {
protected:
    GameOverMenuManagerTest() {
        MConstants::CurrentGameMode = MConstants::LEVEL;
        GameObject* hudObject = Create("HUD");
        hud = hudObject->AddComponent<HudMenuManager>();
        hud->LapCompleteGo = AddChild(*hudObject, "LapComplete");
        hud->loading = AddChild(*hudObject, "Loading", false);

        panelObject = Create("GameOverPanel");
        // Switched off before the component is added, so the panel cannot start its work while its
        // widget fields are still empty.
        panelObject->SetActive(false);
        panel = panelObject->AddComponent<GameOverMenuManager>();
        // Several views start in the state opposite to the one a test expects: Racing is off here
        // and must be on after a second place, while TimeMode starts on and must go off. A panel
        // that did nothing would therefore fail.
        panel->racingModeUi = AddChild(*panelObject, "Racing", false);
        panel->timeModeUi = AddChild(*panelObject, "TimeMode");
        panel->winUi = AddChild(*panelObject, "Win");
        panel->failUi = AddChild(*panelObject, "Fail", false);
        panel->RateUsUI = AddChild(*panelObject, "RateUs", false);
        panel->GameOverMenu = AddChild(*panelObject, "Menu", false);
        panel->ViewAdvertisment = AddChild(*panelObject, "AdvertNotice", false);
        panel->goldReward = AddLabel(*panelObject, "Gold");
        panel->cashReward = AddLabel(*panelObject, "Cash");
        panel->goldRewardForTimeMode = AddLabel(*panelObject, "GoldTime");
        panel->cashRewardForTimeMode = AddLabel(*panelObject, "CashTime");
        panel->playerPositionText = AddLabel(*panelObject, "Place");
    }

    // The player finished at `position`; the HUD sets the win flag for a first place only.
    void Finish(int position, unsigned seed = 1) {
        hud->setPos(position, 3);
        MConstants::isPlayerWin = position == 1;
        // Going off and on again makes the panel run afresh, which lets one test finish many
        // races.
        panelObject->SetActive(false);
        // Seeded right before the activation, because the panel draws its rewards during it. This
        // also discards whatever DrawFor consumed earlier.
        Random::InitState(seed);
        panelObject->SetActive(true);
    }

    HudMenuManager* hud = nullptr;
    GameObject* panelObject = nullptr;
    GameOverMenuManager* panel = nullptr;
};

TEST_F(GameOverMenuManagerTest, AWinnerGetsTheDrawsTimesTheWholePartsOfThreeFactors) {
    CreateSaveController();
    // These collect the factors met across all seeds, so the test can prove at its end that it
    // really covered each possible value.
    std::set<int> cashFactors, goldFactors, experienceFactors;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Draw d = DrawFor(seed, true);
        // A copy, not a reference: the record keeps growing from seed to seed, so rewards can only
        // be read as the difference between before and after.
        const PlayerDataSerializeable before = record();
        Finish(1, seed);
        EXPECT_EQ(record().PlayerCash - before.PlayerCash, d.cash * d.cashFactor);
        EXPECT_EQ(record().PlayerGold - before.PlayerGold, d.gold * d.goldFactor);
        EXPECT_EQ(record().xpoints - before.xpoints, d.experience * d.experienceFactor);
        EXPECT_EQ(panel->cashReward->text, std::to_string(d.cash * d.cashFactor));
        EXPECT_EQ(panel->goldReward->text, std::to_string(d.gold * d.goldFactor));
        // The time-mode labels carry the same amounts as the racing ones, whichever view is
        // visible.
        EXPECT_EQ(panel->cashRewardForTimeMode->text, panel->cashReward->text);
        EXPECT_EQ(panel->goldRewardForTimeMode->text, panel->goldReward->text);
        cashFactors.insert(d.cashFactor);
        goldFactors.insert(d.goldFactor);
        experienceFactors.insert(d.experienceFactor);
    }
    // Guards the coverage: if 150 seeds stopped producing a cash factor of 3, the comparisons
    // above would still pass but would no longer test triple pay.
    EXPECT_EQ(cashFactors, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(goldFactors, (std::set<int>{1, 2}));
    EXPECT_EQ(experienceFactors, (std::set<int>{1})) << "doubled only by a draw of exactly 2";
    EXPECT_EQ(panel->playerPositionText->text, "You Placed 1st");
}

TEST_F(GameOverMenuManagerTest, ExperienceDoublesWhenTheLastFactorIsExactlyTwo) {
    CreateSaveController();
    const Draw d = DrawFor(kSeedWithExperienceFactorTwo, true);
    // Stops here if the generator's sequence changes, which tells a stale seed apart from a wrong
    // reward.
    ASSERT_EQ(d.experienceFactor, 2) << "the seed no longer draws a factor of exactly 2";
    const int before = record().xpoints;
    Finish(1, kSeedWithExperienceFactorTwo);
    EXPECT_EQ(record().xpoints - before, 2 * d.experience);
}

TEST_F(GameOverMenuManagerTest, SecondPlaceEarnsPlainRewardsUnlocksNothingAndShowsTheFailView) {
    CreateSaveController();
    record().LastUnlockedLevel = 4;
    record().currentSelectLevel = 4;
    // Played, selected and last unlocked level are all 4, the very situation in which a win would
    // unlock level 5. That the numbers stay at 4 is therefore down to the second place.
    MConstants::CurrentLevelNumber = 4;
    const PlayerDataSerializeable before = record();
    // No factors are drawn for a loser, so the expected amounts are the first three draws as they
    // come.
    const Draw d = DrawFor(7, false);

    Finish(2, 7);

    EXPECT_EQ(panel->playerPositionText->text, "You Placed 2nd");
    EXPECT_EQ(record().PlayerCash - before.PlayerCash, d.cash);
    EXPECT_EQ(record().PlayerGold - before.PlayerGold, d.gold);
    EXPECT_EQ(record().xpoints - before.xpoints, d.experience);
    // Second place still adds to the win count although the fail view is shown; the two follow
    // different rules.
    EXPECT_EQ(record().LastWinCount, before.LastWinCount + 1);
    EXPECT_EQ(record().LastUnlockedLevel, 4);
    EXPECT_EQ(record().currentSelectLevel, 4);
    EXPECT_TRUE(panel->failUi->activeSelf());
    EXPECT_FALSE(panel->winUi->activeSelf());
    EXPECT_TRUE(panel->racingModeUi->activeSelf());
    EXPECT_FALSE(panel->timeModeUi->activeSelf());
    EXPECT_FALSE(hud->LapCompleteGo->activeSelf()) << "the lap notice goes";
    // Kept in the file at once.
    auto saved = SavedRecord();
    // Must hold before the saved record is dereferenced below.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->PlayerGold, record().PlayerGold);
    EXPECT_EQ(saved->LastWinCount, record().LastWinCount);
}

TEST_F(GameOverMenuManagerTest, RewardsStayWithinTheirRangesForEveryPlace) {
    CreateSaveController();
    for (int position = 1; position <= 3; ++position) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            const PlayerDataSerializeable before = record();
            Finish(position, seed);
            const int cash = record().PlayerCash - before.PlayerCash;
            const int gold = record().PlayerGold - before.PlayerGold;
            const int experience = record().xpoints - before.xpoints;
            // The cash bound alone may triple, giving at most 999 x 3 = 2997. Gold and experience
            // can only double, to 298 and 598. The lower bounds are the same for every place,
            // because a winner's factor may also be 1.
            const int most = position == 1 ? 3 : 1;
            EXPECT_TRUE(cash >= 500 && cash <= 999 * most) << cash;
            EXPECT_TRUE(gold >= 100 && gold <= 149 * (position == 1 ? 2 : 1)) << gold;
            EXPECT_TRUE(experience >= 200 && experience <= 299 * (position == 1 ? 2 : 1)) << experience;
        }
    }
}

TEST_F(GameOverMenuManagerTest, TheWinStreakGrowsForTheFirstTwoPlaces) {
    CreateSaveController();
    // Indexed by place minus one: first and second place add one, third place takes one away.
    const int change[] = {+1, +1, -1};
    for (int position = 1; position <= 3; ++position) {
        const int before = record().LastWinCount;
        Finish(position);
        EXPECT_EQ(record().LastWinCount - before, change[position - 1]) << "place " << position;
    }
    EXPECT_EQ(panel->playerPositionText->text, "You Placed 3rd");
}

TEST_F(GameOverMenuManagerTest, AWinMovesUpTheLadder) {
    CreateSaveController();
    struct Case {
        const char* what;
        // The first row of values is set before the race; the After fields are what the record
        // must hold once the panel has run.
        int lastUnlocked, levelPlayed, selected, position;
        int lastUnlockedAfter, selectedAfter;
        bool failView;
    };
    const Case cases[] = {
        {"winning the latest level unlocks and selects the next", 5, 5, 5, 1, 6, 6, false},
        {"winning an older level only moves the selection on", 5, 3, 3, 1, 5, 4, false},
        {"losing the latest level changes nothing", 5, 5, 5, 3, 5, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record().LastUnlockedLevel = c.lastUnlocked;
        record().currentSelectLevel = c.selected;
        MConstants::CurrentLevelNumber = c.levelPlayed;
        // Puts the winning view back before each case. The two wins thus check that the panel
        // leaves it in place, and the loss that it swaps the views.
        panel->failUi->SetActive(false);
        panel->winUi->SetActive(true);
        Finish(c.position);
        EXPECT_EQ(record().LastUnlockedLevel, c.lastUnlockedAfter);
        EXPECT_EQ(record().currentSelectLevel, c.selectedAfter);
        EXPECT_EQ(panel->failUi->activeSelf(), c.failView);
        EXPECT_EQ(panel->winUi->activeSelf(), !c.failView);
        // The file is read again after every case, so progress must be written with each race and
        // not only kept in memory.
        ASSERT_TRUE(SavedRecord());
        EXPECT_EQ(SavedRecord()->LastUnlockedLevel, c.lastUnlockedAfter);
    }
}

TEST_F(GameOverMenuManagerTest, TheRatingPopupFollowsAWinOnEveryThirdLevel) {
    CreateSaveController();
    struct Case {
        int selected, position;
        bool rated, popup;
    };
    // The popup needs a first place, a selected level divisible by three and no earlier rating.
    // Level 0 is divisible by three too, yet must not trigger it.
    const Case cases[] = {
        {3, 1, false, true}, {6, 1, false, true}, {9, 1, false, true}, {4, 1, false, false},
        {3, 2, false, false}, {3, 1, true, false}, {0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.selected) + ", place " + std::to_string(c.position) +
                     (c.rated ? ", rated" : ""));
        // Set anew for each case, since a win can move the selection on.
        record().currentSelectLevel = c.selected;
        record().LastUnlockedLevel = 20;
        record().isRateUSDone = c.rated;
        // Closed first, so a popup left over from the previous case cannot satisfy the check.
        panel->RateUsUI->SetActive(false);
        Finish(c.position);
        EXPECT_EQ(panel->RateUsUI->activeSelf(), c.popup);
    }
}

TEST_F(GameOverMenuManagerTest, EnoughExperienceOpensTheRankUpAtTheNextMenuVisit) {
    CreateSaveController();
    int rankUps = 0;
    // Counts the calls, so the checks below can tell one rank-up from a repeated one.
    ResultsServices::setRankUp = [&] { ++rankUps; };
    record().Rank = 2;
    // Third place adds 200 to 299, so the total lands between 1050 and 1149, past the 1000 needed
    // at rank 2.
    record().xpoints = 850;  // + at least 200: above 2 x 500
    Finish(3);
    EXPECT_EQ(rankUps, 1);
    // Rank 10 asks for 5000. After two races the total is at most 850 + 299 + 299 = 1448, so no
    // further call may come.
    record().Rank = 10;
    Finish(3);
    EXPECT_EQ(rankUps, 1);

    // Numbers a save file may hold: rank x 500 beyond 32 bits, a balance at the top of its range.
    record().Rank = std::numeric_limits<std::int32_t>::max();
    // One below the maximum, so even the smallest gold reward of 100 would overflow a plain 32-bit
    // addition.
    record().PlayerGold = std::numeric_limits<std::int32_t>::max() - 1;
    Finish(3);
    // The largest rank times 500, wrapped to 32 bits, would be -500, which any positive experience
    // exceeds. An unchanged count shows that the comparison does not fall for this.
    EXPECT_EQ(rankUps, 1);
    EXPECT_EQ(record().PlayerGold, std::numeric_limits<std::int32_t>::max()) << "a balance stops at the top";
}

TEST_F(GameOverMenuManagerTest, AReadyAdvertIsAnnouncedAndShownAfterASecond) {
    CreateSaveController();
    int shown = 0, bannersRemoved = 0;
    ResultsServices::isGamePlayAdReadyToShow = [] { return true; };
    ResultsServices::showPlacementAd = [&] { ++shown; };
    ResultsServices::removeBanner = [&] { ++bannersRemoved; };
    Finish(2);
    EXPECT_TRUE(panel->ViewAdvertisment->activeSelf());
    EXPECT_FALSE(panel->GameOverMenu->activeSelf());
    // The banner goes as soon as the notice appears, before the advert itself is shown.
    EXPECT_EQ(bannersRemoved, 1);
    // The two steps, 0.9 and then 0.2 seconds, bracket the one-second delay from both sides.
    StepGameSeconds(0.9);
    EXPECT_EQ(shown, 0);
    StepGameSeconds(0.2);
    EXPECT_EQ(shown, 1);
    // Once the advert has been requested, the notice makes way for the menu that was held back
    // until then.
    EXPECT_FALSE(panel->ViewAdvertisment->activeSelf());
    EXPECT_TRUE(panel->GameOverMenu->activeSelf());
}

TEST_F(GameOverMenuManagerTest, WithoutAnAdvertTheMenuShowsAtOnce) {
    CreateSaveController();
    // Switched on by hand, so the check below proves that the panel hides the notice itself.
    panel->ViewAdvertisment->SetActive(true);
    Finish(1);
    EXPECT_TRUE(panel->GameOverMenu->activeSelf());
    EXPECT_FALSE(panel->ViewAdvertisment->activeSelf());
    // The first finish ran without this test assigning the hook; now the hook is there and says
    // no. Both must lead straight to the menu.
    ResultsServices::isGamePlayAdReadyToShow = [] { return false; };
    Finish(1);
    EXPECT_TRUE(panel->GameOverMenu->activeSelf());
}

TEST_F(GameOverMenuManagerTest, WithoutASaveControllerOnlyTheTextsAreFilled) {
    Finish(1, 3);
    // May be computed after the race, because Finish and DrawFor each start from the same seed.
    const Draw d = DrawFor(3, true);
    EXPECT_EQ(panel->goldReward->text, std::to_string(d.gold * d.goldFactor));
    EXPECT_EQ(panel->playerPositionText->text, "You Placed 1st");
    // Racing starts off and is switched on when a record exists, so finding it still off marks
    // where the panel stopped.
    EXPECT_FALSE(panel->racingModeUi->activeSelf()) << "stopped before the record part";
}

TEST_F(GameOverMenuManagerTest, RetryPlaysTheLevelAgainCappedAtFifteen) {
    std::string built;
    // The builder only notes its name, which is enough to show that the scene was really loaded.
    engine::SceneManager::Register("LevelsMode", [&](engine::Scene&) { built = "LevelsMode"; });
    CreateSaveController();
    MConstants::CurrentLevelNumber = 16;
    panel->Retry();
    EXPECT_EQ(MConstants::CurrentLevelNumber, 15);
    EXPECT_TRUE(hud->loading->activeSelf());
    // The loading view shows at once, while the scene change is given a few frames to take place.
    Step(3);
    EXPECT_EQ(built, "LevelsMode");
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "LevelsMode");
}

TEST_F(GameOverMenuManagerTest, RetryOutsideTheLadderPicksTheTrackOfTheArena) {
    std::string built;
    for (const char* name : {"Race_Track_02-2", "Race_Track_01", "Race_Track_03_Final"})
        engine::SceneManager::Register(name, [&built, name](engine::Scene&) { built = name; });
    CreateSaveController();  // kept across scene loads
    MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
    MConstants::CurrentLevelNumber = 3;
    // Arena 4 shares its track with arena 1. Arena 5 has no track, so no scene may be built and
    // the name stays empty.
    const std::pair<int, const char*> cases[] = {
        {1, "Race_Track_02-2"}, {2, "Race_Track_01"}, {3, "Race_Track_03_Final"}, {4, "Race_Track_02-2"}, {5, ""}};
    for (const auto& [arena, track] : cases) {
        SCOPED_TRACE("arena " + std::to_string(arena));
        // Without this, arena 5 would still show the track loaded for arena 4.
        built.clear();
        record().CurrentEnvironment = arena;
        // Each retry loads a new scene, so each comes from a fresh panel.
        Create("Panel")->AddComponent<GameOverMenuManager>()->Retry();
        Step(3);
        EXPECT_EQ(built, track);
        // Outside the ladder a retry leaves the level number alone.
        EXPECT_EQ(MConstants::CurrentLevelNumber, 3);
    }
}

TEST_F(GameOverMenuManagerTest, ContinueHeadsForTheGarageAndLeavesTheLevelRoom) {
    CreateSaveController();
    auto& rooms = rooms::RoomService::Instance();
    rooms.SetOfflineMode(true);
    rooms.JoinRandomRoom({}, 4);
    Step();
    // Makes sure there is a room to leave; otherwise the last check would pass without Continue
    // doing anything.
    ASSERT_TRUE(rooms.InRoom());
    int toGarage = 0, adverts = 0;
    ResultsServices::setGoToGarage = [&] { ++toGarage; };
    ResultsServices::showPlacementAd = [&] { ++adverts; };
    // Given a value first, so that finding it empty afterwards shows Continue cleared it.
    MultiPlayerGame::TempNamesList.emplace();

    panel->Continue();
    Step();

    EXPECT_TRUE(hud->loading->activeSelf());
    EXPECT_EQ(toGarage, 1);
    EXPECT_EQ(adverts, 1);
    EXPECT_FALSE(MultiPlayerGame::TempNamesList.has_value());
    EXPECT_FALSE(rooms.InRoom());
}

TEST_F(GameOverMenuManagerTest, ContinueOutsideTheLadderKeepsTheRoom) {
    auto& rooms = rooms::RoomService::Instance();
    rooms.SetOfflineMode(true);
    rooms.JoinRandomRoom({}, 4);
    Step();
    // The mode is the difference that matters here: in LEVEL mode Continue leaves the room, in
    // this one the player stays with the others.
    MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
    panel->Continue();
    Step();
    EXPECT_TRUE(rooms.InRoom());
}

}  // namespace
