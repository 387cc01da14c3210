/*
 * Presses keys on a screenshot component and checks the file it asks for, what it logs and how it
 * changes the time scale. The clock and the screen capture are replaced through static hooks, so
 * the file name is known in advance and no real screen is needed. Those hooks outlast a single
 * test, so each test must leave them cleared, as TearDown does.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/LogSink.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/EngineFixture.h"
#include "game/presentation/ScreenCapture.h"
#include "game/presentation/ScreenShotTaker.h"

namespace fs = std::filesystem;
using engine::Input;
using engine::KeyCode;

namespace {

// std::tm counts years from 1900 and months from 0, so May 2024 is stored as 124 and 4. Fields not
// set here stay zero.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

class ScreenShotTakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's directory.
        // Nothing in this fixture creates it, yet the capturer below can only write once it
        // exists.
        dir = fs::temp_directory_path() / ("gm-shots-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        engine::Application::setPersistentDataPath(dir.string());
        ScreenShotTaker::setLocalClock([] { return LocalTime(2024, 5, 6, 7, 8, 9); });
        fx.Create("dev")->AddComponent<ScreenShotTaker>();
    }
    void TearDown() override {
        // A capturer left in place would hold references to locals of a finished test, and the
        // test without a screen relies on there being none.
        ScreenShotTaker::setLocalClock(nullptr);
        ScreenCapture::setCapturer(nullptr);
        fs::remove_all(dir);
    }
    // All keys go down before one Step, so they arrive in the same frame. The second Step sees
    // them released, so that the next Press counts as a new one.
    void Press(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) Input::FeedKey(k, true);
        fx.Step();
        for (KeyCode k : keys) Input::FeedKey(k, false);
        fx.Step();
    }

    engine::EngineFixture fx;
    fs::path dir;
};

}  // namespace

TEST_F(ScreenShotTakerTest, FileNamesFollowTheLocalDateAndTime) {
    EXPECT_EQ(ScreenShotTaker::ScreenshotFileName(LocalTime(2024, 5, 6, 7, 8, 9)), "2024-05-06_07-08-09.png");
    EXPECT_EQ(ScreenShotTaker::ScreenshotFileName(LocalTime(1999, 12, 31, 23, 59, 58)), "1999-12-31_23-59-58.png");
}

TEST_F(ScreenShotTakerTest, SSavesTheScreenInTheDataDirectoryAndLogsWhere) {
    std::vector<std::string> asked;
    ScreenCapture::setCapturer([&](const std::string& path) {
        asked.push_back(path);
        // Writes a real file, so the test also shows that the directory is there when the capture
        // is asked for.
        std::ofstream(path, std::ios::binary) << "\x89PNG";
        return true;
    });
    Press({KeyCode::S});

    const std::string expected = (dir / "2024-05-06_07-08-09.png").string();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], expected);
    EXPECT_TRUE(fs::exists(expected));
    EXPECT_TRUE(engine::LogSink::Contains(expected));
    EXPECT_FALSE(engine::LogSink::Contains("not written"));
}

// Sets no capturer. The path is logged all the same, so the path in the log alone does not prove
// that a file exists.
TEST_F(ScreenShotTakerTest, WithoutAScreenNothingIsWrittenButTheNameIsStillLogged) {
    Press({KeyCode::S});
    EXPECT_TRUE(engine::LogSink::Contains((dir / "2024-05-06_07-08-09.png").string()));
    EXPECT_TRUE(engine::LogSink::Contains("screenshot not written: no screen to capture"));
    EXPECT_FALSE(fs::exists(dir / "2024-05-06_07-08-09.png"));
}

// The order is P, then R, then S, and one key is handled per frame. R must still work while time
// runs at 0.0001, so reading keys cannot wait for scaled time.
TEST_F(ScreenShotTakerTest, PFreezesRRunsAndOnlyTheFirstKeyOfAFrameCounts) {
    int shots = 0;
    ScreenCapture::setCapturer([&](const std::string&) { return ++shots, true; });

    Press({KeyCode::P, KeyCode::S});  // P wins: frozen, no screenshot
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);
    EXPECT_EQ(shots, 0);

    Press({KeyCode::R, KeyCode::S});  // R wins over S
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(shots, 0);

    // S on its own takes a picture, so the zero counts above came from the order of the keys and
    // not from a dead capturer.
    Press({KeyCode::S});
    EXPECT_EQ(shots, 1);
}
