// The results screen of a room match as the match manager uses it: created hidden from its
// template under the interface, handed the ranked list, shown.
#include <cstdint>
#include <limits>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogSink.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/results/LeaderboardUIElement.h"
#include "game/results/MultiplayerEndGameModal.h"
#include "kits/rooms/RoomService.h"
#include "tests/game/results/ResultsTestSupport.h"

using engine::Color;
using engine::GameObject;

namespace {

// Builds a hidden results screen under a canvas, hands it a ranked list, shows it and checks what
// the showing did. RegisterTemplates() supplies the two prefab builders, the fixture makes the
// screen from them, and ShowWithLocalRank() sends a list from Ranked() through setLeadeBoarList()
// into Show(). Effects are read from three places: the live player record, the saved copy of it,
// and the labels of the screen. A screen awards only once, so a test that shows it repeatedly
// either clears m_HasAwardedCurrency or makes a new copy.
constexpr const char* kModalTemplate = "TestMultiplayerResults";
constexpr const char* kRowTemplate = "TestResultsRow";

// The modal template holds the row template only by name, through m_UiElementTemplate. Every
// reference the tests read back, such as m_AwardText or m_CountDown, has to be wired here.
void RegisterTemplates() {
    engine::Prefabs::Register(kRowTemplate, [](GameObject& root) {
        auto* row = root.AddComponent<LeaderboardUIElement>();
        row->m_Description = results_test::AddLabel(root, "Name");
        row->m_Score = results_test::AddLabel(root, "Score");
        row->m_CountryName = results_test::AddLabel(root, "Country");
        row->m_Badge = results_test::AddChild(root, "Badge")->AddComponent<engine::Image>();
        row->m_flag = results_test::AddChild(root, "Flag")->AddComponent<engine::Image>();
    });
    engine::Prefabs::Register(kModalTemplate, [](GameObject& root) {
        auto* modal = root.AddComponent<MultiplayerEndGameModal>();
        GameObject* rewards = results_test::AddChild(root, "Rewards");
        modal->m_RewardParent = rewards;
        modal->m_AwardText = results_test::AddLabel(*rewards, "AwardText");
        modal->m_AwardAmountText = results_test::AddLabel(*rewards, "AwardAmount");
        GameObject* gold = results_test::AddChild(*rewards, "GoldTotal");
        // The total's text shares an object with its NumberDisplay; the tests read it through
        // textBox().
        gold->AddComponent<engine::Text>();
        modal->m_CurrencyDisplay = gold->AddComponent<NumberDisplay>();
        GameObject* countDown = results_test::AddChild(root, "CountDown");
        countDown->AddComponent<engine::Text>();
        modal->m_CountDown = countDown->AddComponent<EndGameCountDown>();
        // The effect starts switched off, so its activeSelf() turning true is the sign that it was
        // played.
        modal->m_RewardParticleSystem = results_test::AddChild(root, "RewardEffect", false);
        GameObject* list = results_test::AddChild(root, "Players");
        modal->m_Leaderboard = list->AddComponent<LeaderboardUI>();
        modal->m_Leaderboard->m_UiElementTemplate = kRowTemplate;
    });
}

// Scores fall by 100 per rank, from 4900 for rank 1 to 4600 for rank 4, so list order and score
// order agree. A localRank outside 1 to players marks nobody as local, which is how Ranked(0)
// gives a list without a local player.
std::vector<LeaderboardElement> Ranked(int localRank, int players = 4) {
    std::vector<LeaderboardElement> list;
    for (int rank = 1; rank <= players; ++rank) {
        const bool local = rank == localRank;
        LeaderboardElement e(local ? "You" : "Bot " + std::to_string(rank), local ? Color::red() : Color::white(),
                             5000 - 100 * rank, "DE");
        e.SetLocal(local);
        e.SetRank(rank);
        list.push_back(e);
    }
    return list;
}

class MultiplayerEndGameModalTest : public ::testing::Test, public results_test::World {
protected:
    MultiplayerEndGameModalTest() {
        RegisterTemplates();
        CreateSaveController();
        // The match runs in a room: the offline room of a match against bots.
        rooms::RoomService::Instance().SetOfflineMode(true);
        rooms::RoomService::Instance().JoinRandomRoom({}, 4);
        Step();
        // What the match manager does at scene start: a hidden copy under the interface.
        GameObject* ui = Create("EndGameUi");
        canvas = ui->AddComponent<engine::Canvas>();
        GameObject* copy = engine::Prefabs::Instantiate(kModalTemplate);
        // The copy belongs below the canvas object, because showing the modal is expected to
        // change the settings of that canvas.
        copy->transform().SetParent(&ui->transform(), false);
        copy->SetActive(false);
        modal = copy->GetComponent<MultiplayerEndGameModal>();
        Step();
    }

    // The list goes in first: setLeadeBoarList() picks the local player, and Show() bases the
    // award on that player's rank.
    void ShowWithLocalRank(int rank) {
        modal->setLeadeBoarList(Ranked(rank));
        modal->Show();
    }

    GameObject* rewardEffect() { return modal->m_RewardParticleSystem.get(); }

    engine::Canvas* canvas = nullptr;
    MultiplayerEndGameModal* modal = nullptr;
};

struct PlaceCase {
    int rank;
    int gold;
    int experience;
    const char* awardText;
    bool win;
};

// Expects first and second place to count as a win and third and fourth not, while all four places
// still earn gold, experience and cash. Amounts are compared as differences, since the one player
// record carries over from case to case.
TEST_F(MultiplayerEndGameModalTest, EachPlaceEarnsItsGoldExperienceAndACashBonus) {
    const PlaceCase cases[] = {
        {1, 400, 300, "Your Position 1st", true},
        {2, 200, 150, "Your Position 2nd", true},
        {3, 100, 100, "Your Position 3rd", false},
        {4, 50, 75, "Your Position 4th", false},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        // A fresh screen for each match, as each match scene creates its own.
        MConstants::isPlayerWin = !c.win;
        GameObject* copy = engine::Prefabs::Instantiate(kModalTemplate);
        copy->transform().SetParent(&canvas->transform(), false);
        copy->SetActive(false);
        modal = copy->GetComponent<MultiplayerEndGameModal>();
        // This is a copy taken by value, so it keeps the old balances while Show() changes the
        // live record.
        const PlayerDataSerializeable before = record();

        ShowWithLocalRank(c.rank);

        EXPECT_EQ(record().PlayerGold - before.PlayerGold, c.gold);
        EXPECT_EQ(record().xpoints - before.xpoints, c.experience);
        // The cash bonus is random, so only its range can be checked, unlike the fixed gold and
        // experience of each place.
        const int cash = record().PlayerCash - before.PlayerCash;
        EXPECT_GE(cash, 500);
        EXPECT_LE(cash, 999);
        // The flag was set to the opposite value before the showing, so equality here means that
        // Show() wrote it in both directions.
        EXPECT_EQ(MConstants::isPlayerWin, c.win);
        EXPECT_EQ(modal->m_AwardText->text, c.awardText);
        EXPECT_EQ(modal->m_AwardAmountText->text, std::to_string(c.gold));
        EXPECT_TRUE(modal->m_RewardParent->activeSelf());
        // Kept at once: the file already holds the new balance.
        auto saved = SavedRecord();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->PlayerGold, record().PlayerGold);
        EXPECT_EQ(saved->PlayerCash, record().PlayerCash);
        EXPECT_EQ(saved->xpoints, record().xpoints);
        // From here until the next pass assigns it again, modal points at the destroyed copy and
        // must not be used.
        engine::Destroy(copy);
        Step();
    }
}

// Samples the bonus 40 times to see that it reaches both ends of its range. With evenly spread
// draws about a fifth fall below 600, so the chance that all 40 miss that part is 0.8 to the power
// 40, roughly 1 in 7500; the part above 900 is about as likely to be hit.
TEST_F(MultiplayerEndGameModalTest, TheCashBonusCoversFiveHundredToNineNineNine) {
    // Both start values lie outside the expected range on the far side, so the first bonus
    // replaces each of them.
    int lowest = 1000, highest = 0;
    for (int match = 0; match < 40; ++match) {
        // Without clearing this flag the second showing would add no cash, the bonus would read 0
        // and the lower bound would fail.
        modal->m_HasAwardedCurrency = false;
        const int cash = record().PlayerCash;
        ShowWithLocalRank(3);
        const int bonus = record().PlayerCash - cash;
        lowest = std::min(lowest, bonus);
        highest = std::max(highest, bonus);
    }
    EXPECT_GE(lowest, 500);
    EXPECT_LT(lowest, 600) << "the bonus spreads over its range";
    EXPECT_LE(highest, 999);
    EXPECT_GT(highest, 900);
}

// Against bots, first place adds one to LastWinCount and any other tested place takes one away,
// even second place, which sets isPlayerWin. Online matches leave the count alone.
TEST_F(MultiplayerEndGameModalTest, TheWinStreakFollowsMatchesAgainstBotsOnly) {
    struct Case {
        bool againstBots;
        int rank;
        int change;
    };
    const Case cases[] = {{true, 1, +1}, {true, 2, -1}, {true, 4, -1}, {false, 1, 0}, {false, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.againstBots ? "bots" : "online") + ", rank " + std::to_string(c.rank));
        MultiPlayerGame::isSinglePlayer = c.againstBots;
        modal->m_HasAwardedCurrency = false;
        // The count runs on through the cases: after +1, -1 and -1 it stands one below where it
        // began, so it must be able to drop under its starting value.
        const int before = record().LastWinCount;
        ShowWithLocalRank(c.rank);
        EXPECT_EQ(record().LastWinCount - before, c.change);
        // The record has to be saved in the online cases too, where the count does not change.
        ASSERT_TRUE(SavedRecord());
        EXPECT_EQ(SavedRecord()->LastWinCount, record().LastWinCount);
    }
}

// Separates what happens once per screen from what happens on each showing. Gold, cash and
// experience stay as the first showing left them, while multiplayerLevel goes from 7 to 8 to 9 and
// is saved again.
TEST_F(MultiplayerEndGameModalTest, ASecondShowingAwardsNothingMoreButCountsAnotherMatch) {
    record().multiplayerLevel = 7;
    ShowWithLocalRank(1);
    const PlayerDataSerializeable afterFirst = record();
    ShowWithLocalRank(1);

    EXPECT_EQ(record().PlayerGold, afterFirst.PlayerGold);
    EXPECT_EQ(record().PlayerCash, afterFirst.PlayerCash);
    EXPECT_EQ(record().xpoints, afterFirst.xpoints);
    EXPECT_EQ(record().multiplayerLevel, 9);
    ASSERT_TRUE(SavedRecord());
    EXPECT_EQ(SavedRecord()->multiplayerLevel, 9);

    // Each showing reports the match it counts, before counting it.
    const auto& events = analytics::Analytics::recorded();
    ASSERT_EQ(analytics::Analytics::Count("level_complete"), 2u);
    std::vector<std::string> indexes;
    for (const auto& e : events)
        if (e.name == "level_complete") indexes.push_back(e.parameters.at("level_index"));
    EXPECT_EQ(indexes, (std::vector<std::string>{"7", "8"}));
    // The level index has to be the only parameter on the last recorded event.
    EXPECT_EQ(events.back().parameters.size(), 1u);
}

// Second place adds 200 to 1234, which gives 1434. No frame passes between Show() and the check,
// so the total must stand in the label at once.
TEST_F(MultiplayerEndGameModalTest, TheGoldTotalShownIsTheSavedGold) {
    record().PlayerGold = 1234;
    ShowWithLocalRank(2);
    ASSERT_TRUE(SavedRecord());
    EXPECT_EQ(SavedRecord()->PlayerGold, 1434);
    EXPECT_EQ(modal->m_CurrencyDisplay->textBox()->text, "1434");
    EXPECT_EQ(modal->m_TotalCurrency, 1434);
}

// A total set before Show() takes precedence over the player's gold, so the label reads 50
// whatever the record holds after the award.
TEST_F(MultiplayerEndGameModalTest, AGivenTotalIsShownAsItIs) {
    modal->m_TotalCurrency = 50;
    ShowWithLocalRank(2);
    EXPECT_EQ(modal->m_CurrencyDisplay->textBox()->text, "50");
}

// The two waits add up to 1.95 and then 2.05 seconds, a twentieth of a second either side of the
// two-second delay. The delay flag must be down again once the effect has started.
TEST_F(MultiplayerEndGameModalTest, TheRewardEffectPlaysTwoSecondsAfterTheAward) {
    ShowWithLocalRank(1);
    StepGameSeconds(1.95);
    EXPECT_FALSE(rewardEffect()->activeSelf());
    StepGameSeconds(0.1);
    EXPECT_TRUE(rewardEffect()->activeSelf());
    EXPECT_FALSE(modal->m_IsDelaying);
}

TEST_F(MultiplayerEndGameModalTest, TheRoomIsLeftTenSecondsAfterTheScreenShows) {
    ShowWithLocalRank(3);
    auto& rooms = rooms::RoomService::Instance();
    ASSERT_TRUE(rooms.InRoom());
    // This is a reference to the label's own string, so each later check reads the current text
    // without fetching it again.
    const auto& countDown = modal->m_CountDown->gameObject().GetComponent<engine::Text>()->text;
    // One frame has to run before the countdown's first number can be expected in the label.
    Step();
    EXPECT_EQ(countDown, "10");
    StepGameSeconds(9.0);
    EXPECT_EQ(countDown, "1");
    EXPECT_TRUE(rooms.InRoom());
    StepGameSeconds(1.0);
    // The extra frame lets the leave go through once the ten seconds are used up.
    Step();
    EXPECT_FALSE(rooms.InRoom());
}

TEST_F(MultiplayerEndGameModalTest, ShowingSetsUpTheScreenAndOwesAnInterstitial) {
    int bannersRemoved = 0;
    // The hook captures a local counter by reference, so it must not be called after this test
    // body ends.
    ResultsServices::removeBanner = [&] { ++bannersRemoved; };
    // The camera object must exist and carry its tag before Show(), which is expected to hand its
    // first component to the canvas as worldCamera.
    engine::GameObject* camera = Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Text>();  // stands in for the camera component

    ShowWithLocalRank(2);

    EXPECT_TRUE(modal->gameObject().activeSelf());
    EXPECT_TRUE(MConstants::isToShowAd);
    EXPECT_EQ(bannersRemoved, 1);
    EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
    EXPECT_FLOAT_EQ(canvas->planeDistance, 32);
    EXPECT_EQ(canvas->worldCamera.get(), camera->components().front().get());
    // The list shows every player, in rank order.
    ASSERT_EQ(modal->m_Leaderboard->m_UiElementInstances.size(), 4u);
    // Reads the name from the row the leaderboard actually created, so the check covers the row
    // template and its wiring as well as the order.
    auto rowName = [&](int i) {
        return modal->m_Leaderboard->m_UiElementInstances[static_cast<size_t>(i)]
            ->GetComponent<LeaderboardUIElement>()
            ->m_Description->text;
    };
    EXPECT_EQ(rowName(0), "Bot 1");
    EXPECT_EQ(rowName(1), "You");
}

// The experience of the match counts before the comparison: 250 plus 300 for first place is 550,
// above 500 for rank 1. In the last case the largest 32-bit rank times 500, wrapped to 32 bits,
// would come out as -500, and 1300 would wrongly pass it; the product needs a wider type.
TEST_F(MultiplayerEndGameModalTest, EnoughExperienceOpensTheRankUpAtTheNextMenuVisit) {
    struct Case {
        int xpoints, playerRank, localRank;
        bool rankUp;
    };
    // A rank takes 500 experience per rank held; the new total must be above it.
    const Case table[] = {
        {250, 1, 1, true},    // 550 > 500
        {200, 1, 1, false},   // 500 is not above 500
        {0, 1, 1, false},     // 300
        {900, 2, 2, true},    // 1050 > 1000
        {899, 2, 4, false},   // 974
        {1000, std::numeric_limits<std::int32_t>::max(), 1, false},  // rank x 500 beyond 32 bits
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::to_string(c.xpoints) + " xp at rank " + std::to_string(c.playerRank));
        int rankUps = 0;
        // The hook is set anew for each case because it captures that case's counter, which is
        // gone when the pass ends.
        ResultsServices::setRankUp = [&] { ++rankUps; };
        record().xpoints = c.xpoints;
        record().Rank = c.playerRank;
        modal->m_HasAwardedCurrency = false;
        ShowWithLocalRank(c.localRank);
        EXPECT_EQ(rankUps, c.rankUp ? 1 : 0);
    }
}

// Ranked(1) marks rank 1 as local and list[2] is rank 3, so the list holds two local marks and the
// later one must be taken.
TEST_F(MultiplayerEndGameModalTest, TheLocalPlayerIsTheLastLocalElement) {
    std::vector<LeaderboardElement> list = Ranked(1);
    list[2].SetLocal(true);  // a second local mark further down wins
    modal->setLeadeBoarList(list);
    ASSERT_TRUE(modal->localPlayer);
    EXPECT_EQ(modal->localPlayer->rank(), 3);
}

// A list without a local player must not stop Show(): the award is skipped, its panel is hidden
// and a message is logged, yet multiplayerLevel still rises by one.
TEST_F(MultiplayerEndGameModalTest, WithoutALocalPlayerNothingIsAwardedButTheMatchCounts) {
    const PlayerDataSerializeable before = record();
    modal->setLeadeBoarList(Ranked(0));
    modal->Show();
    EXPECT_EQ(record().PlayerGold, before.PlayerGold);
    EXPECT_EQ(record().xpoints, before.xpoints);
    EXPECT_FALSE(modal->m_RewardParent->activeSelf());
    EXPECT_EQ(record().multiplayerLevel, before.multiplayerLevel + 1);
    EXPECT_TRUE(engine::LogSink::Contains("no ranked local player"));
}

// The button does at once what the countdown does after ten seconds, and it also hides the screen.
TEST_F(MultiplayerEndGameModalTest, ContinueLeavesTheRoomAndClosesTheScreen) {
    ShowWithLocalRank(1);
    modal->OnContinueClick();
    Step();
    EXPECT_FALSE(rooms::RoomService::Instance().InRoom());
    EXPECT_FALSE(modal->gameObject().activeSelf());
}

// The modal here belongs to no game object or scene, so both getters must work from the rank
// alone. The cases 11 and 22 show that the ending cannot follow the last digit blindly: 11 takes
// "th" while 22 takes "nd".
TEST(MultiplayerEndGameModalTexts, PlacesReadAsOrdinalsAndGoldHalvesPerPlace) {
    MultiplayerEndGameModal modal;
    EXPECT_EQ(modal.GetAwardText(1), "Your Position 1st");
    EXPECT_EQ(modal.GetAwardText(2), "Your Position 2nd");
    EXPECT_EQ(modal.GetAwardText(3), "Your Position 3rd");
    EXPECT_EQ(modal.GetAwardText(4), "Your Position 4th");
    EXPECT_EQ(modal.GetAwardText(11), "Your Position 11th");
    EXPECT_EQ(modal.GetAwardText(22), "Your Position 22nd");
    // Each place gets half the gold of the one before, 400 / 2 / 2 = 100 for third, and the rule
    // goes on past the four places of a match to 25 for fifth.
    const int gold[] = {400, 200, 100, 50, 25};
    for (int rank = 1; rank <= 5; ++rank) EXPECT_EQ(modal.GetAwardAmount(rank), gold[rank - 1]);
}

}  // namespace
