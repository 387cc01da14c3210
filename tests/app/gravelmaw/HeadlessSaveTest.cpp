// The game executable and its save file: what it makes of a damaged save, and what it says
// when the save cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "HeadlessRun.h"

namespace {

using namespace headless_run;

// A save file as the game writes it at first start, then changed as JSON and written back.
void WriteChangedSave(const std::filesystem::path& dataDir, const std::function<void(nlohmann::json&)>& change) {
    // One headless frame is enough to make the game create its save. A failed ASSERT returns from
    // this function only, so the calling test still runs on.
    ASSERT_EQ(Execute(std::string(GRAVELMAW_EXE) + " --headless --frames 1 --data-dir " + dataDir.string()).exitCode, 0);
    nlohmann::json save = Save(dataDir);
    // Save() parses with exceptions off, so a failed dump arrives as a discarded value, which is
    // not an object and stops here.
    ASSERT_TRUE(save.is_object());
    change(save);
    const std::filesystem::path json = dataDir / "changed.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell feeds it to the save tool.
    std::ofstream(json) << save.dump();
    GameRun write = Execute(std::string(GRAVELMAW_SAVE_EXE) + " write " + (dataDir / "GameState.Gd").string() + " < " +
                            json.string());
    ASSERT_EQ(write.exitCode, 0) << write.output;
}

TEST(HeadlessSave, ASaveWithNumbersOutOfRangeStillPlaysToTheResults) {
    struct Case {
        const char* name;
        const char* mode;
        std::function<void(nlohmann::json&)> change;
    } cases[] = {
        {"no truck 0, a rank beyond 32-bit experience", "single-race",
         [](nlohmann::json& s) {
             // Vehicle 0 lies below the first valid number and 99 in the next case far above; both
             // must come back as 1.
             s["CurrentSelectedVehicle"] = 0;
             s["Rank"] = 2147483647;
         }},
        {"no truck 99, a speed that is no number, no best times", "time-trial",
         [](nlohmann::json& s) {
             s["CurrentSelectedVehicle"] = 99;
             s["Rank"] = 2;  // the time trial's rank
             // A string stands where the game expects a number, so this tests a wrong type as well
             // as a wrong value.
             s["CarsList"][0]["Speed"] = "NaN";
             s["BestTime"] = nlohmann::json::array();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FreshDir() only clears the path and does not create it, hence the next line. The mode in
        // the name gives each case its own directory.
        auto dir = FreshDir(std::string("bad-save-") + c.mode);
        std::filesystem::create_directories(dir);
        WriteChangedSave(dir, c.change);
        GameRun run = Play(std::string("--mode ") + c.mode + " --arena 1 --seed 5", dir);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("results:"), std::string::npos) << run.output;
        // Dumped again after the match, so the checks below see what the game wrote back and not
        // the damaged values put in above.
        nlohmann::json save = Save(dir);
        ASSERT_TRUE(save.is_object());
        EXPECT_EQ(save["CurrentSelectedVehicle"].get<int>(), 1) << "the garage's first unlocked truck";
        // Guards the index below: the time trial case emptied this list, so entry 0 must have been
        // put back by the game.
        ASSERT_FALSE(save["BestTime"].empty());
        if (std::string(c.mode) == "time-trial") {
            EXPECT_LT(save["BestTime"][0].get<float>(), 1500.0f);
        }
        std::filesystem::remove_all(dir);
    }
}

TEST(HeadlessSave, ASaveThatFailsIsReportedNotClaimed) {
    auto dir = FreshDir("unsaveable");
    // A directory at the temporary file's name cannot be opened for writing as a file. The call
    // also creates the data directory itself as its parent.
    std::filesystem::create_directories(dir / "GameState.Gd.tmp");  // no save can be written
    GameRun run = Play("--mode single-race --seed 3", dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The colon matters: the failure line holds "saved, " and not "saved: ", so this search cannot
    // hit it by mistake.
    EXPECT_EQ(run.output.find("saved: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("not saved, " + (dir / "GameState.Gd").string() + " is as it was: "), std::string::npos)
        << run.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
