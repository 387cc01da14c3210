/*
 * Exercises sign-in, score reporting and the score file behind them. Requests answer through a
 * callback on a later frame, so the fixture's helpers send one and step the engine until the
 * answer arrives. Scores are then read back through ScoreStore to see what was really kept.
 * Settings and service are static, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/LogSink.h"
#include "engine/resources/DurableFile.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/TempDirectory.h"
#include "kits/games/GamesService.h"
#include "kits/games/GamesSettings.h"
#include "kits/games/ScoreStore.h"

using games::GamesService;
using games::GamesSettings;
using games::ScoreStore;

namespace {

class GamesServiceTest : public ::testing::Test, public engine::EngineFixture {
protected:
    // The base class and dir are built before this body runs, so the engine and the scratch
    // directory already exist when the path is set.
    GamesServiceTest() {
        engine::Application::setPersistentDataPath(dir.path());
        GamesSettings::ResetForTests();
        GamesService::ResetForTests();
    }
    ~GamesServiceTest() override {
        GamesSettings::ResetForTests();
        GamesService::ResetForTests();
    }
    // Signs in and waits for the answer.
    std::optional<bool> SignIn() {
        // Empty means no answer came before the wait ran out. An empty optional equals neither
        // true nor false, so a test expecting a refusal cannot pass on a timeout.
        std::optional<bool> answer;
        GamesService::localUser().Authenticate([&](bool ok) { answer = ok; });
        StepUntil([&] { return answer.has_value(); }, 120);
        return answer;
    }
    std::optional<bool> Report(long long score, const std::string& board = "best_drivers") {
        std::optional<bool> answer;
        GamesService::ReportScore(score, board, [&](bool ok) { answer = ok; });
        StepUntil([&] { return answer.has_value(); }, 120);
        return answer;
    }

    engine::TempDirectory dir{"gravelmaw-games"};
};

TEST_F(GamesServiceTest, SignInAnswersLaterAndCanBeSetToFail) {
    bool answered = false;
    GamesService::localUser().Authenticate([&](bool) { answered = true; });
    EXPECT_FALSE(answered) << "the service answers on a later frame";
    StepRealSeconds(0.5);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(GamesService::localUser().authenticated());
    EXPECT_EQ(GamesService::localUser().userName(), "Player");

    // Only the service is reset, which signs the player out; the settings are then changed on
    // their own.
    GamesService::ResetForTests();
    std::string error;
    ASSERT_TRUE(GamesSettings::SetAll("signIn=fail,player=Ann", error)) << error;
    EXPECT_EQ(SignIn(), false);
    EXPECT_FALSE(GamesService::localUser().authenticated());
    EXPECT_TRUE(engine::LogSink::Contains("games: sign-in refused"));
    EXPECT_FALSE(GamesSettings::SetAll("signIn=sometimes", error));
    // The message has to quote the whole pair, so a bad entry can be found in a longer list.
    EXPECT_NE(error.find("signIn=sometimes"), std::string::npos);
}

TEST_F(GamesServiceTest, ScoresAreKeptInTheDataDirectoryOnlyForASignedInPlayer) {
    EXPECT_EQ(Report(900), false) << "not signed in";
    // A refused report must not even create the file.
    EXPECT_FALSE(std::filesystem::exists(ScoreStore::path()));
    ASSERT_EQ(SignIn(), true);
    EXPECT_EQ(Report(900), true);
    EXPECT_EQ(Report(1500), true);
    EXPECT_EQ(Report(1200), true);
    EXPECT_EQ(Report(10, ""), false) << "a leaderboard needs an identifier";
    std::optional<games::LeaderboardEntry> entry = ScoreStore::Find("best_drivers");
    ASSERT_TRUE(entry);
    // Reports of 900, 1500 and 1200 were accepted: the best is the highest, 1500, the latest is
    // the last one, 1200, and the count is 3. The two refused reports, one before sign-in and one
    // without a board, are not counted.
    EXPECT_EQ(entry->best, 1500);
    EXPECT_EQ(entry->latest, 1200);
    EXPECT_EQ(entry->reports, 3);
    EXPECT_EQ(entry->player, "Player");
    std::string error;
    ASSERT_TRUE(GamesSettings::SetAll("reports=fail", error));
    EXPECT_EQ(Report(5000), false);
    // The failed 5000 would have been a new best, so 1500 shows that it was not stored.
    EXPECT_EQ(ScoreStore::Find("best_drivers")->best, 1500);
}

TEST_F(GamesServiceTest, AnUnreadableScoresFileIsMovedAsideAndScoringStartsAgain) {
    std::ofstream(ScoreStore::path()) << "{ not json";
    ASSERT_EQ(SignIn(), true);
    EXPECT_EQ(Report(700), true);
    // The damaged file is kept under a new name rather than overwritten, so its contents can still
    // be examined.
    EXPECT_TRUE(std::filesystem::exists(ScoreStore::path() + ".corrupt"));
    EXPECT_EQ(ScoreStore::Find("best_drivers")->best, 700);
}

TEST_F(GamesServiceTest, ACrashWhileWritingLeavesThePreviousScores) {
    // The fast style forks at the statement, so the child inherits the sign-in and the stored 400.
    // The threadsafe style would run the test again from the top in a new process.
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_EQ(SignIn(), true);
    ASSERT_EQ(Report(400), true);
    for (const char* stage : {"half-written", "before-rename"}) {
        // The block runs in a child process, so the hook and the attempt to store 9999 stay there;
        // the parent shares only the files on disk.
        EXPECT_EXIT(
            {
                engine::DurableFile::SetInterruptHookForTests([stage](std::string_view at) {
                    // _exit skips destructors and buffer flushing, as a crash would, so the child
                    // does not delete the scratch directory. Code 3 sets this apart from the 0
                    // that would mean the stage was never reached.
                    if (at == stage) _exit(3);
                });
                std::string e;
                ScoreStore::Record("best_drivers", "Player", 9999, e);
                _exit(0);
            },
            ::testing::ExitedWithCode(3), "")
            << stage;
        EXPECT_EQ(ScoreStore::Find("best_drivers")->best, 400) << stage;
    }
}

}  // namespace
