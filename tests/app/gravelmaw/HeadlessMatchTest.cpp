// Whole matches through the game executable: `gravelmaw --headless --mode M --seed N`.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> lines;
};

GameRun Execute(const std::string& command) {
    GameRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) run.output.append(buf, n);
    int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("gravelmaw-headless-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

GameRun Play(const std::string& args, const std::filesystem::path& dataDir) {
    return Execute(std::string(GRAVELMAW_EXE) + " --headless " + args + " --data-dir " + dataDir.string());
}

nlohmann::json Save(const std::filesystem::path& dataDir) {
    GameRun dump = Execute(std::string(GRAVELMAW_SAVE_EXE) + " dump " + (dataDir / "GameState.Gd").string());
    return nlohmann::json::parse(dump.output, nullptr, false);
}

std::vector<std::string> ResultRows(const GameRun& run) {
    std::vector<std::string> rows;
    std::regex row(R"(^  [0-9]+\. .+ \(.*\) -?[0-9]+$)");
    for (const auto& l : run.lines)
        if (std::regex_match(l, row)) rows.push_back(l);
    return rows;
}

// Everything but the wall time and where the save went.
std::string GameOutput(const GameRun& run) {
    std::string out;
    for (const auto& l : run.lines)
        if (l.rfind("saved:", 0) != 0 && l.rfind("match over:", 0) != 0) out += l + "\n";
    return out;
}

TEST(HeadlessMatch, SingleRaceAgainstTwoBotsEndsRankedRewardedAndSaved) {
    auto dir = FreshDir("race");
    GameRun run = Play("--mode single-race --arena 1 --seed 11", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(ResultRows(run).size(), 3u) << run.output;
    // the last line says how long the match took, in game and wall seconds
    ASSERT_FALSE(run.lines.empty());
    EXPECT_TRUE(std::regex_match(run.lines.back(), std::regex(R"(match over: game time [0-9]+\.[0-9]+ s, wall time [0-9]+\.[0-9]+ s)")))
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
    GameRun run = Play("--mode time-trial --arena 1 --seed 2", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(ResultRows(run).empty()) << "a time trial has no bots";
    nlohmann::json save = Save(dir);
    ASSERT_TRUE(save.is_object());
    ASSERT_GE(save["BestTime"].size(), 1u);
    float best = save["BestTime"][0].get<float>();
    EXPECT_GT(best, 0.0f);
    EXPECT_LT(best, 1500.0f);  // 1500 means "no time yet"
    std::filesystem::remove_all(dir);
}

// A save file as the game writes it at first start, then changed as JSON and written back.
void WriteChangedSave(const std::filesystem::path& dataDir, const std::function<void(nlohmann::json&)>& change) {
    ASSERT_EQ(Execute(std::string(GRAVELMAW_EXE) + " --headless --frames 1 --data-dir " + dataDir.string()).exitCode, 0);
    nlohmann::json save = Save(dataDir);
    ASSERT_TRUE(save.is_object());
    change(save);
    const std::filesystem::path json = dataDir / "changed.json";
    std::ofstream(json) << save.dump();
    GameRun write = Execute(std::string(GRAVELMAW_SAVE_EXE) + " write " + (dataDir / "GameState.Gd").string() + " < " +
                            json.string());
    ASSERT_EQ(write.exitCode, 0) << write.output;
}

TEST(HeadlessMatch, ASaveWithNumbersOutOfRangeStillPlaysToTheResults) {
    struct Case {
        const char* name;
        const char* mode;
        std::function<void(nlohmann::json&)> change;
    } cases[] = {
        {"no truck 0, a rank beyond 32-bit experience", "single-race",
         [](nlohmann::json& s) {
             s["CurrentSelectedVehicle"] = 0;
             s["Rank"] = 2147483647;
         }},
        {"no truck 99, a speed that is no number, no best times", "time-trial",
         [](nlohmann::json& s) {
             s["CurrentSelectedVehicle"] = 99;
             s["CarsList"][0]["Speed"] = "NaN";
             s["BestTime"] = nlohmann::json::array();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = FreshDir(std::string("bad-save-") + c.mode);
        std::filesystem::create_directories(dir);
        WriteChangedSave(dir, c.change);
        GameRun run = Play(std::string("--mode ") + c.mode + " --arena 1 --seed 5", dir);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("results:"), std::string::npos) << run.output;
        nlohmann::json save = Save(dir);
        ASSERT_TRUE(save.is_object());
        EXPECT_EQ(save["CurrentSelectedVehicle"].get<int>(), 1) << "the garage's first unlocked truck";
        ASSERT_FALSE(save["BestTime"].empty());
        if (std::string(c.mode) == "time-trial") {
            EXPECT_LT(save["BestTime"][0].get<float>(), 1500.0f);
        }
        std::filesystem::remove_all(dir);
    }
}

TEST(HeadlessMatch, ASaveThatFailsIsReportedNotClaimed) {
    auto dir = FreshDir("unsaveable");
    std::filesystem::create_directories(dir / "GameState.Gd.tmp");  // no save can be written
    GameRun run = Play("--mode single-race --seed 3", dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("saved: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("not saved, " + (dir / "GameState.Gd").string() + " is as it was: "), std::string::npos)
        << run.output;
    std::filesystem::remove_all(dir);
}

TEST(HeadlessMatch, BadOptionsAreRefusedWithUsage) {
    GameRun run = Execute(std::string(GRAVELMAW_EXE) + " --headless --mode drifting");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("usage:"), std::string::npos);
    run = Execute(std::string(GRAVELMAW_EXE) + " --headless --arena 9 --frames 400 --data-dir " + FreshDir("arena9").string());
    EXPECT_NE(run.output.find("no scene for arena 9"), std::string::npos) << run.output;
}

}  // namespace
