// The clock formatter, the time-trial results panel, the running time-trial clock and the
// match clock.
#include <cstdint>
#include <limits>
#include <optional>

#include "RaceTestSupport.h"
#include "engine/core/Random.h"
#include "game/progress/PlayerDataSerializer.h"
#include "game/progress/SaveFile.h"
#include "game/race/SpeedAndClock.h"
#include "game/race/TimeTrialController.h"
#include "game/race/TimeTrialTimer.h"
#include "game/race/Timer.h"
#include "game/results/EndGameCountDown.h"

using race_test::RaceTest;

// --- FloatToTime ---------------------------------------------------------------------------------

struct ClockCase {
    float seconds;
    const char* format;
    const char* expected;
};

// Needs no scene or fixture state, because FloatToTime is called as a static function. Each
// ClockCase becomes a test of its own, so one wrong key does not hide the others.
class FloatToTimeTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(FloatToTimeTest, WritesTheClockOfItsFormat) {
    const ClockCase& c = GetParam();
    EXPECT_EQ(TimeTrialController::FloatToTime(c.seconds, c.format), c.expected)
        << c.seconds << " with \"" << c.format << "\"";
}

// The key picks the layout and has to match exactly: a trailing space already gives "error". For
// 75.678 s the parts are 1 minute, 15 seconds and .678, cut to as many digits as the key asks for.
// Parts are padded with zeros, so 3.057 with "00.00" gives "03:05".
INSTANTIATE_TEST_SUITE_P(
    EveryKey, FloatToTimeTest,
    ::testing::Values(
        // The thirteen keys for 75.678 s.
        ClockCase{75.678f, "0:00.00", "1:15.67"}, ClockCase{75.678f, "0:00.0", "1:15.6"},
        ClockCase{75.678f, "0:00.000", "1:15.678"}, ClockCase{75.678f, "#0:00.00", "1:15.67"},
        ClockCase{75.678f, "#0:00.0", "1:15.6"}, ClockCase{75.678f, "#0:00.000", "1:15.678"},
        ClockCase{75.678f, "#0:00", "1:15"}, ClockCase{75.678f, "#00:00", "01:15"},
        // Without minutes the minute is dropped and a colon stands before the fraction.
        ClockCase{75.678f, "00.00", "15:67"}, ClockCase{75.678f, "00.000", "15:678"},
        ClockCase{75.678f, "00.0", "15:6"}, ClockCase{75.678f, "#0.0", "15:6"},
        ClockCase{75.678f, "#00.000", "15:678"},
        // Truncated, never rounded: no carry into the next minute.
        ClockCase{59.999f, "#0:00.00", "0:59.99"}, ClockCase{1500.0f, "#0:00.0", "25:00.0"},
        ClockCase{0.0f, "#00:00", "00:00"}, ClockCase{3.057f, "00.00", "03:05"},
        ClockCase{754.9f, "#00:00", "12:34"},
        // Anything but a key.
        ClockCase{10.0f, "0:00", "error"}, ClockCase{10.0f, "", "error"}, ClockCase{10.0f, "#0:00.0 ", "error"}));

// --- the results panel ---------------------------------------------------------------------------

namespace {

struct Rewards {
    int cash, gold, experience;
};

// The rewards the panel draws from a freshly seeded random source (cash, gold, experience, in
// that order); the source is left freshly seeded again.
Rewards NextRewards() {
    const std::uint32_t seed = engine::Random::seed();
    engine::Random::InitState(seed);
    // The braces matter. Elements of a braced list are evaluated from left to right, so the three
    // draws happen in the panel's order, which the arguments of an ordinary function call would
    // not guarantee. The upper bounds are exclusive.
    Rewards r{engine::Random::Range(500, 1000), engine::Random::Range(200, 300), engine::Random::Range(300, 400)};
    // Without this the panel would draw the fourth to sixth values of the sequence and the
    // prediction would not match.
    engine::Random::InitState(seed);
    return r;
}

// Reads the file back from disk instead of looking at the record in memory. Needs the save
// controller to exist, since the path comes from its Instance. A file that cannot be read gives an
// empty optional, which the caller has to check before use.
std::optional<PlayerDataSerializeable> SavedRecord() {
    SaveFile::ReadResult file = SaveFile::Read(PlayerDataController::Instance->savePath());
    if (file.status != SaveFile::ReadStatus::Read) return std::nullopt;
    std::string error;
    return PlayerDataSerializer::Deserialize(file.bytes, error);
}

}  // namespace

class TimeTrialPanelTest : public RaceTest {
protected:
    // The panel object is created hidden and stays so, which leaves time to fill in its labels and
    // the record before it first runs. Environment 2 stands for the middle entry of BestTime,
    // because environments count from 1.
    TimeTrialPanelTest() {
        record = &CreateSaveController();
        record->BestTime = {1500, 80, 1500};
        record->CurrentEnvironment = 2;
        record->Rank = 3;
        levels = Create("LevelsManager")->AddComponent<LevelsManager>();
        panelObject = Hidden("TimeTrialGameOver");
        panel = panelObject->AddComponent<TimeTrialController>();
        auto label = [&](const char* name) {
            return engine::Ref<engine::Text>(Create(name, &panelObject->transform())->AddComponent<engine::Text>());
        };
        panel->goldRewardForTimeMode = label("Gold");
        panel->cashRewardForTimeMode = label("Cash");
        panel->besttimeForTimeMode = label("Best");
        panel->currenttimeForTimeMode = label("Current");
    }

    // The match manager shows the panel once the run has ended.
    void ShowPanelForRun(float start, float end) {
        // Both times must be in place before the activation, because the panel works out the run,
        // the rewards and the save as it is shown. To run it again, a test hides the panel first
        // and then calls this once more.
        levels->startTime = start;
        levels->endTime = end;
        panelObject->SetActive(true);
    }

    PlayerDataSerializeable* record = nullptr;
    LevelsManager* levels = nullptr;
    engine::GameObject* panelObject = nullptr;
    TimeTrialController* panel = nullptr;
};

TEST_F(TimeTrialPanelTest, ABestTimeIsReplacedOnlyByAFasterRun) {
    struct Case {
        float run;
        float best;
        const char* shown;
    };
    // The best time of 80 s survives a slower run and a tie, and only 79.5 s replaces it. Starting
    // at 10 instead of 0 shows that the run is end minus start and not the end time itself.
    for (Case c : {Case{85, 80, "1:20.0"}, Case{80, 80, "1:20.0"}, Case{79.5f, 79.5f, "1:19.5"}}) {
        // Restored for each case, since the panel writes its result into this same record.
        record->BestTime[1] = 80;
        panelObject->SetActive(false);
        ShowPanelForRun(10, 10 + c.run);
        EXPECT_FLOAT_EQ(record->BestTime[1], c.best) << "run " << c.run;
        EXPECT_EQ(panel->besttimeForTimeMode->text, c.shown) << "run " << c.run;
        EXPECT_EQ(panel->currenttimeForTimeMode->text, TimeTrialController::FloatToTime(c.run, "#0:00.0"));
        EXPECT_FLOAT_EQ(record->BestTime[0], 1500) << "other arenas keep theirs";
        EXPECT_FLOAT_EQ(record->BestTime[2], 1500);
    }
}

TEST_F(TimeTrialPanelTest, AnArenaTheRecordHasNoEntryForGetsItsFirstBestTime) {
    // The record has three entries, and environment 5 needs index 4. The list grows to five: the
    // gap at index 3 gets 1500, the value the unplayed arenas carry, and index 4 gets the run of
    // 90 s.
    record->CurrentEnvironment = 5;
    ShowPanelForRun(0, 90);
    ASSERT_EQ(record->BestTime.size(), 5u);
    EXPECT_FLOAT_EQ(record->BestTime[3], 1500);
    EXPECT_FLOAT_EQ(record->BestTime[4], 90);
}

TEST_F(TimeTrialPanelTest, GrantsTheDrawnRewardsAndSavesThem) {
    for (std::uint32_t seed : {1u, 7u, 42u, 1234u}) {
        engine::Random::InitState(seed);
        // Predicts the draw and rewinds the random source, so the panel shown below grants these
        // same amounts.
        const Rewards r = NextRewards();
        EXPECT_GE(r.cash, 500);
        EXPECT_LT(r.cash, 1000);
        EXPECT_GE(r.gold, 200);
        EXPECT_LT(r.gold, 300);
        EXPECT_GE(r.experience, 300);
        EXPECT_LT(r.experience, 400);
        // A copy, not a reference. The rewards pile up in one record over the four seeds, so each
        // round is compared with the state just before it.
        const PlayerDataSerializeable before = *record;
        panelObject->SetActive(false);
        ShowPanelForRun(0, 100);
        EXPECT_EQ(record->PlayerCash, before.PlayerCash + r.cash) << "seed " << seed;
        EXPECT_EQ(record->PlayerGold, before.PlayerGold + r.gold);
        EXPECT_EQ(record->xpoints, before.xpoints + r.experience);
        EXPECT_EQ(panel->cashRewardForTimeMode->text, std::to_string(r.cash));
        EXPECT_EQ(panel->goldRewardForTimeMode->text, std::to_string(r.gold));
        std::optional<PlayerDataSerializeable> saved = SavedRecord();
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(*saved, *record) << "the whole record is saved";
    }
    const analytics::AnalyticsEvent* event = analytics::Analytics::Last("level_complete");
    // Stops the test here if no event was sent, because the next line reads through the pointer.
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->parameters.at("level_index"), std::to_string(record->multiplayerLevel));
}

TEST_F(TimeTrialPanelTest, RanksUpOnlyBeyondFiveHundredPointsPerRank) {
    int rankUps = 0;
    RaceHooks::setRankUp = [&] { ++rankUps; };
    struct Case {
        int rank;
        int experienceAfter;
        int expectedRankUps;
    };
    // At this rank, rank x 500 does not fit in 32 bits, and a wrapped product could fall below the
    // experience and grant a false rank-up. kMost / 500 is 4294967, whose product 2147483500 still
    // fits and lies 147 below kMost, so that case must rank up.
    constexpr int kMost = std::numeric_limits<std::int32_t>::max();
    // A saved rank too large for rank x 500 in 32 bits is still far from a rank-up.
    for (Case c : {Case{3, 1500, 0}, Case{3, 1501, 1}, Case{kMost, kMost, 0}, Case{kMost / 500, kMost, 1}}) {
        rankUps = 0;
        record->Rank = c.rank;
        // Takes the coming reward off in advance, so that the total lands exactly on the wanted
        // value. It also keeps the largest case from overflowing when the panel adds the reward.
        record->xpoints = c.experienceAfter - NextRewards().experience;
        panelObject->SetActive(false);
        ShowPanelForRun(0, 100);
        ASSERT_EQ(record->xpoints, c.experienceAfter);
        EXPECT_EQ(rankUps, c.expectedRankUps) << "experience " << c.experienceAfter << " at rank " << c.rank;
    }
}

TEST_F(TimeTrialPanelTest, LeavesTheRoomTenSecondsLaterWithoutACountdownLabel) {
    JoinOfflineRoom();
    ShowPanelForRun(0, 100);
    // Just short of the ten seconds the player must still be in the room. The next 0.2 s pass the
    // limit, and the extra Step gives the leaving a frame to take effect.
    GameSeconds(9.9);
    EXPECT_TRUE(rooms::RoomService::Instance().InRoom());
    GameSeconds(0.2);
    Step();
    EXPECT_FALSE(rooms::RoomService::Instance().InRoom());
}

TEST_F(TimeTrialPanelTest, TheResultsCountdownLabelCountsTheTenSecondsAndLeaves) {
    // The connection the match scene makes to the results' countdown label.
    RaceHooks::startCountDown = [](engine::Component& label, float seconds, std::function<void()> done) {
        // The hook receives a plain component, so the type is checked here. False tells the caller
        // that no countdown was started.
        auto* countDown = dynamic_cast<EndGameCountDown*>(&label);
        if (!countDown) return false;
        countDown->StartCountDown(seconds, std::move(done));
        return true;
    };
    scene().BeginConstruction();
    engine::GameObject* labelObject = Create("CountDown", &panelObject->transform());
    labelObject->AddComponent<engine::Text>();
    auto* countDown = labelObject->AddComponent<EndGameCountDown>();
    countDown->deactiveOnStart = true;
    scene().EndConstruction();
    panel->m_CountDown = engine::Ref<engine::Component>(countDown);
    JoinOfflineRoom();

    ShowPanelForRun(0, 100);
    // Checked before any frame has run: showing the panel starts the countdown directly.
    EXPECT_TRUE(countDown->m_CountingDown);
    GameSeconds(5);
    // Ten seconds minus the five that have passed.
    EXPECT_EQ(countDown->m_CountDown->text, "5");
    EXPECT_TRUE(rooms::RoomService::Instance().InRoom());
    GameSeconds(5.2);
    Step();
    EXPECT_FALSE(rooms::RoomService::Instance().InRoom());
}

// --- the running time-trial clock ----------------------------------------------------------------

TEST_F(RaceTest, TheTimeTrialClockShowsTheRunSinceTheStartAndStopsWithTheFinish) {
    auto* levels = Create("LevelsManager")->AddComponent<LevelsManager>();
    auto* clock = Create("TimeTrialClock")->AddComponent<TimeTrialTimer>();
    clock->TimerText = engine::Ref<engine::Text>(Create("ClockText")->AddComponent<engine::Text>());
    GameSeconds(1);
    EXPECT_EQ(clock->TimerText->text, "") << "not running yet";
    // Sets the moment the clock measures from, so it comes before the timer is switched on.
    // Otherwise the first frames could show a run counted from an older start.
    levels->SetStartTime();
    clock->isTimerRunning = true;
    GameSeconds(61.5);
    // Game time moves only with the frames, so this is the same run that the last frame wrote into
    // the label.
    const float run = engine::Time::time() - levels->startTime;
    EXPECT_EQ(clock->TimerText->text, TimeTrialController::FloatToTime(run, "#0:00.00"));
    // Only the minute and second are fixed. The hundredths depend on the frame at which the 61.5 s
    // were reached.
    EXPECT_EQ(clock->TimerText->text.substr(0, 5), "1:01.");
    clock->isTimerRunning = false;
    const std::string stopped = clock->TimerText->text;
    GameSeconds(3);
    EXPECT_EQ(clock->TimerText->text, stopped);
}

// --- the match clock -------------------------------------------------------------------------------

class MatchClockTest : public RaceTest {
protected:
    // The clock is handed nothing but its label. The arena hangs below the LevelsManager and is
    // set as its multiplayer level, and the tests change the time limit there.
    MatchClockTest() {
        MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
        scene().BeginConstruction();
        engine::GameObject* o = Create("LevelsManager");
        levels = o->AddComponent<LevelsManager>();
        arena = Create("Arena", &o->transform())->AddComponent<Level>();
        levels->multiPlayer = engine::Ref<Level>(arena);
        clock = Create("MatchClock")->AddComponent<Timer>();
        clock->timerLabel = engine::Ref<engine::Text>(Create("ClockText")->AddComponent<engine::Text>());
        scene().EndConstruction();
        Step();  // the first frame: the clock clears the time-over flag
    }
    LevelsManager* levels = nullptr;
    Level* arena = nullptr;
    Timer* clock = nullptr;
};

TEST_F(MatchClockTest, ATimedArenaCountsDownToZeroAndRaisesTimeOver) {
    arena->isTimedMission = true;
    arena->time = 180;
    MConstants::isTimeStart = true;
    Step();
    // One frame of 0.02 s leaves 179.98 s, which is cut to 2 minutes and 59 seconds.
    EXPECT_EQ(clock->timerLabel->text, "02 : 59") << "after the first counted step";
    EXPECT_FALSE(MConstants::isTimeOver);
    // The time field counts up even in a countdown, and only the label shows what is left: 180 -
    // 178.5 = 1.5, cut to 1. The frame limit allows 400 s of game time, so a clock that stands
    // still fails the test instead of hanging it.
    StepUntil([&] { return clock->time >= 178.5f; }, 20000);
    EXPECT_EQ(clock->timerLabel->text, "00 : 01");
    EXPECT_FALSE(MConstants::isTimeOver);
    ASSERT_TRUE(StepUntil([] { return MConstants::isTimeOver; }, 200));
    EXPECT_EQ(clock->timerLabel->text, "00 : 00");
    // The tolerance leaves room for the last frame to overshoot and for the rounding of thousands
    // of small additions.
    EXPECT_NEAR(clock->time, 180, 0.05);
    Step(10);
    EXPECT_EQ(clock->timerLabel->text, "00 : 00") << "a countdown stops at zero";
    EXPECT_TRUE(MConstants::isTimeOver);

    clock->resetTime();
    EXPECT_FALSE(MConstants::isTimeOver);
    EXPECT_EQ(clock->time, 0);
}

TEST_F(MatchClockTest, CountsUpOnlyWhileTheMatchRunsInAScene) {
    Step(50);
    EXPECT_EQ(clock->time, 0) << "before the start";
    MConstants::isTimeStart = true;
    // The arena is not set as timed here, so the label shows the elapsed time: 125.9 s is 2
    // minutes and 5.9 seconds, cut to 5.
    GameSeconds(125.9);
    EXPECT_EQ(clock->timerLabel->text, "02 : 05");
    const float counted = clock->time;
    MConstants::isRaceOver = true;
    Step(50);
    EXPECT_EQ(clock->time, counted) << "after the race is over";
    MConstants::isRaceOver = false;
    engine::Destroy(&levels->gameObject());
    Step();  // gone at the end of this frame
    // Taken after the frame in which the manager goes away, since the clock may still count during
    // that one.
    const float beforeGone = clock->time;
    Step(50);
    EXPECT_EQ(clock->time, beforeGone) << "without a levels manager";
}

TEST(MatchClockLabel, TruncatesMinutesAndSeconds) {
    EXPECT_EQ(Timer::Label(125.9f), "02 : 05");
    EXPECT_EQ(Timer::Label(59.99f), "00 : 59");
    EXPECT_EQ(Timer::Label(0), "00 : 00");
    // Minutes do not roll over into hours. 6000 / 60 = 100, and the label simply grows by a digit.
    EXPECT_EQ(Timer::Label(6000), "100 : 00");
}

// The HUD's race clock and speedometer.
TEST(SpeedAndClockTest, TheClockRunsFromTheStartAndStopsAtTheFinish) {
    struct Case {
        const char* what;
        // A start or end of 0 means that it has not happened yet. When racing the result is now
        // minus start, 20 - 8 = 12. Once over it is end minus start, 40 - 8 = 32, no matter how
        // far the time has run on.
        float now, start, end;
        bool over;
        // -1 is not a time but a signal to the caller to leave the label as it is.
        float seconds;
    } cases[] = {
        {"before the start", 5, 0, 0, false, 0},
        {"the start still to come", 5, 8, 0, false, 0},
        {"racing", 20, 8, 0, false, 12},
        {"finished", 50, 8, 40, true, 32},
        {"over without a finish time: keep what was shown", 50, 8, 0, true, -1},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SpeedAndClock::RaceSeconds(c.now, c.start, c.end, c.over), c.seconds) << c.what;
    // Plain rounding would make this 1. Small speeds are shown as 0, while 127.6 is rounded up to
    // 128.
    EXPECT_EQ(SpeedAndClock::SpeedCaption(0.7f), "0") << "a truck at rest reads 0";
    EXPECT_EQ(SpeedAndClock::SpeedCaption(127.6f), "128");
}
