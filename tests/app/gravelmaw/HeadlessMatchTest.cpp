// Whole matches through the game executable: `gravelmaw --headless --mode M --seed N`.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "HeadlessRun.h"

namespace {

using namespace headless_run;

// The place a status line shows is always one of the field, from the first line on.
void ExpectPlacesWithinTheField(const GameRun& run) {
    std::regex status(R"(^t=[0-9]+s pos ([0-9]+)/([0-9]+) .*)");
    int lines = 0;
    for (const auto& l : run.lines) {
        std::smatch p;
        if (!std::regex_match(l, p, status)) continue;
        ++lines;
        EXPECT_GE(std::stoi(p[1]), 1) << l;
        EXPECT_LE(std::stoi(p[1]), std::stoi(p[2])) << l;
    }
    EXPECT_GT(lines, 0);
}

TEST(HeadlessMatch, SingleRaceAgainstTwoBotsEndsRankedRewardedAndSaved) {
    auto dir = FreshDir("race");
    // a seed whose autopilot takes a missile crate and still holds the missile at a status line
    GameRun run = Play("--mode single-race --arena 1 --seed 10", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ResultRows(run).size(), 3u) << run.output;
    ExpectPlacesWithinTheField(run);
    // a player without a country shows the flag and name the game falls back to
    EXPECT_NE(run.output.find(". You (US United States of America) "), std::string::npos) << run.output;
    // the last line says how long the match took, in game, wall and processor seconds
    ASSERT_FALSE(run.lines.empty());
    EXPECT_TRUE(std::regex_match(run.lines.back(), std::regex(R"(match over: game time [0-9]+\.[0-9]+ s, wall time [0-9]+\.[0-9]+ s, cpu time [0-9]+\.[0-9]+ s)")))
        << run.lines.back();
    // rewards were added to the starting balances and saved
    std::smatch m;
    std::regex rewards(R"(rewards: gold \+([0-9]+), cash \+([0-9]+), experience \+([0-9]+))");
    ASSERT_TRUE(std::regex_search(run.output, m, rewards)) << run.output;
    int gold = std::stoi(m[1]), cash = std::stoi(m[2]), xp = std::stoi(m[3]);
    EXPECT_GT(gold, 0);
    EXPECT_GE(cash, 500);
    EXPECT_GT(xp, 0);
    nlohmann::json save = Save(dir);
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["PlayerGold"].get<int>(), 2000 + gold);
    EXPECT_EQ(save["PlayerCash"].get<int>(), 5000 + cash);
    EXPECT_EQ(save["xpoints"].get<int>(), xp);
    EXPECT_EQ(save["multiplayerLevel"].get<int>(), 1);
    // the status lines count the player's missiles and coins: crates and coins were taken
    int mostMissiles = -1, mostCoins = -1;
    std::regex counts(R"( missiles ([0-9]+) coins ([0-9]+) )");
    for (const auto& l : run.lines)
        if (std::regex_search(l, m, counts)) {
            mostMissiles = std::max(mostMissiles, std::stoi(m[1]));
            mostCoins = std::max(mostCoins, std::stoi(m[2]));
        }
    EXPECT_GT(mostMissiles, 2) << "more than the start's two: a crate was taken";
    EXPECT_GE(mostCoins, 20) << "at least one coin";
    std::filesystem::remove_all(dir);
}

TEST(HeadlessMatch, TheSameSeedPlaysTheSameMatch) {
    auto a = FreshDir("seed-a"), b = FreshDir("seed-b");
    GameRun first = Play("--mode single-race --seed 4", a);
    GameRun second = Play("--mode single-race --seed 4", b);
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(GameOutput(first), GameOutput(second));
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
}

TEST(HeadlessMatch, TimeTrialStoresABestTimeForTheArena) {
    auto dir = FreshDir("trial");
    // the time trial opens at a rank a fresh save does not have: the test spot gives it
    GameRun run = Play("--mode time-trial --arena 1 --seed 2 --test-unlock", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(ResultRows(run).empty()) << "a time trial has no bots";
    ExpectPlacesWithinTheField(run);
    nlohmann::json save = Save(dir);
    ASSERT_TRUE(save.is_object());
    ASSERT_GE(save["BestTime"].size(), 1u);
    float best = save["BestTime"][0].get<float>();
    EXPECT_GT(best, 0.0f);
    EXPECT_LT(best, 1500.0f);  // 1500 means "no time yet"
    std::filesystem::remove_all(dir);
}

TEST(HeadlessMatch, ARaceLastsItsLapsWhateverHitsTheTrucksTakeAtTheStart) {
    // The autopilot fires its first missiles into the bots at the start: a hit once counted
    // towards the ranking, opened the finish line and ended these races as the trucks first
    // crossed it. Four laps of the stadium (5.2 km) take 94 s even at 200 km/h.
    for (const char* seed : {"4", "7"}) {
        auto dir = FreshDir(std::string("laps-") + seed);
        GameRun run = Play(std::string("--mode single-race --arena 1 --seed ") + seed, dir);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_GT(GameSeconds(run), 94.0) << "seed " << seed << "\n" << run.output;
        EXPECT_NE(run.output.find("lap 4/4"), std::string::npos) << "the player reached the last lap";
        std::filesystem::remove_all(dir);
    }
}

TEST(HeadlessMatch, TheMenusGatesEndTheRunWithStatusTwoAndTheirReason) {
    struct Case {
        const char* args;
        const char* environment;
        const char* reason;
    };
    const Case cases[] = {
        {"--mode time-trial", "", "stopped: time trial opens at rank 2, the player's rank is 1"},
        {"--mode last-man", "", "stopped: last man standing opens at rank 3, the player's rank is 1"},
        {"--mode demolition --test-unlock", "GRAVELMAW_NETWORK=none",
         "stopped: no internet connection: demolition is played online"},
        {"--mode levels --level 3", "", "stopped: level 3 is locked: the ladder is open up to level 1"},
        // the next level opens for a video: its popup says so
        {"--mode levels --level 2", "",
         "stopped: level 2 is locked: the ladder is open up to level 1, and a video would open it"},
    };
    for (const Case& c : cases) {
        auto dir = FreshDir("gate");
        GameRun run = Play(c.args, dir, c.environment);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        ASSERT_FALSE(run.lines.empty());
        EXPECT_EQ(run.lines.back(), c.reason) << run.output;
        EXPECT_EQ(run.output.find("match over"), std::string::npos) << "no match was played";
        std::filesystem::remove_all(dir);
    }
    // the test spot opens what the rank kept shut, and says what it gave
    auto dir = FreshDir("unlocked");
    GameRun run = Play("--mode time-trial --test-unlock --frames 600", dir);
    EXPECT_NE(run.output.find("test unlock: 51 taps on VersionButton, rank 10, gold 50000, cash 50000"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("select arena 1 StadiumRaceTrack"), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

TEST(HeadlessMatch, BadOptionsAreRefusedWithUsage) {
    GameRun run = Execute(std::string(GRAVELMAW_EXE) + " --headless --mode drifting");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("usage:"), std::string::npos);
}

TEST(HeadlessMatch, AnArenaWithoutAScenePlaysNothingAndSaysSo) {
    // Which arenas have scenes depends on the build's content: an arena either starts, or
    // names what is missing and fails; never the message and a success. (The menus take a few
    // seconds before the arena card; the test spot pays for a locked one.)
    for (int arena : {1, 2, 3, 4, 9}) {
        SCOPED_TRACE("arena " + std::to_string(arena));
        auto dir = FreshDir("arena" + std::to_string(arena));
        GameRun run = Play("--arena " + std::to_string(arena) + " --test-unlock --frames 400", dir);
        const bool missing = run.output.find("no scene for arena " + std::to_string(arena)) != std::string::npos;
        EXPECT_EQ(run.exitCode != 0, missing) << run.output;
        if (arena == 1) {
            EXPECT_FALSE(missing) << run.output;
        }
        if (arena == 9) {
            EXPECT_TRUE(missing) << run.output;
        }
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
