/*
 * Sends events through Analytics::CustomEvent and checks where they end up: as lines of
 * analytics.jsonl in the data directory and as entries in the in-memory record. Each test runs in
 * a directory of its own with a fixed clock, so whole lines can be compared as text. The settings
 * are shared static state, which is why the set-up resets them before a test switches anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/LogSink.h"
#include "engine/testing/EngineFixture.h"
#include "kits/analytics/Analytics.h"

namespace fs = std::filesystem;
using analytics::Analytics;

namespace {

// 2024-05-06 07:08:09.250 UTC
std::chrono::system_clock::time_point FixedMoment() {
    // Milliseconds since the Unix epoch; the last three digits, 250, come out as the .250Z at the
    // end of the expected stamps.
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(1714979289250LL));
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps parallel test runs apart and the counter keeps the tests of one run
        // apart.
        dir = fs::temp_directory_path() /
              ("gm-analytics-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids are reused, so a directory left by a run that never reached TearDown could
        // have the same name. It is only removed here, not created again; tests that need it
        // beforehand create it themselves.
        fs::remove_all(dir);
        engine::Application::setPersistentDataPath(dir.string());
        Analytics::ResetForTests();
        // Set after the reset so that the reset cannot undo it.
        Analytics::settings().clock = FixedMoment;
    }
    void TearDown() override { fs::remove_all(dir); }

    // A missing file gives an empty list, since getline fails at once on a stream that did not
    // open.
    std::vector<std::string> FileLines() {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    engine::EngineFixture fx;
    fs::path dir;
};

}  // namespace

TEST_F(AnalyticsTest, EachEventIsOneJsonLineInTheDataDirectoryAndInTheRecord) {
    Analytics::CustomEvent("level_start", {{"level_index", "3"}});
    Analytics::CustomEvent("More Games");

    auto lines = FileLines();
    // An ASSERT, because the indexing below would run past the end if a line were missing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              R"({"name":"level_start","parameters":{"level_index":"3"},"timestamp":"2024-05-06T07:08:09.250Z"})");
    EXPECT_EQ(lines[1], R"({"name":"More Games","parameters":{},"timestamp":"2024-05-06T07:08:09.250Z"})");

    ASSERT_EQ(Analytics::recorded().size(), 2u);
    EXPECT_EQ(Analytics::recorded()[0].parameters.at("level_index"), "3");
    EXPECT_EQ(Analytics::Count("level_start"), 1u);
    ASSERT_NE(Analytics::Last("More Games"), nullptr);
    EXPECT_TRUE(Analytics::Last("More Games")->parameters.empty());
}

TEST_F(AnalyticsTest, EventsAreAppendedToWhatEarlierRunsWrote) {
    fs::create_directories(dir);
    // The line break matters: without it the appended event would continue this line and neither
    // half would parse.
    std::ofstream(dir / "analytics.jsonl") << R"({"name":"earlier","parameters":{},"timestamp":"x"})" << '\n';
    Analytics::CustomEvent("GameMode", {{"Mode", "Time Trial"}});
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "earlier");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["parameters"]["Mode"], "Time Trial");
}

TEST_F(AnalyticsTest, WithTheFileSwitchedOffEventsAreOnlyRecorded) {
    Analytics::settings().writeFile = false;
    Analytics::CustomEvent("ChangeController", {{"ControllerType", "Tilt"}});
    // The directory is new for this test, so a file here could only come from the event just sent.
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
    EXPECT_EQ(Analytics::Count("ChangeController"), 1u);
}

TEST_F(AnalyticsTest, AwkwardTextStaysOnOneValidLine) {
    const std::string name = "Jo\"hn\n\\ \xff\xfe";  // quote, line break, backslash, bytes that are not UTF-8
    Analytics::CustomEvent("level_complete", {{"player", name}, {"key\twith tab", "1"}});
    auto lines = FileLines();
    // A raw line break in the name would have split the event in two, so a single line shows it
    // was escaped.
    ASSERT_EQ(lines.size(), 1u);
    // parse throws on malformed JSON, which fails the test, so reaching the next line already
    // shows the line is valid.
    auto json = nlohmann::json::parse(lines[0]);
    // The bytes that are not text become the replacement character.
    EXPECT_EQ(json["parameters"]["player"], "Jo\"hn\n\\ \xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(json["parameters"]["key\twith tab"], "1");
    EXPECT_EQ(Analytics::Last("level_complete")->parameters.at("player"), name) << "the record keeps what was sent";
}

TEST_F(AnalyticsTest, DroppedEvents) {
    Analytics::CustomEvent("");
    EXPECT_TRUE(Analytics::recorded().empty());
    EXPECT_TRUE(engine::LogSink::Contains("analytics: an event without a name was dropped"));

    // Unlike writeFile, this switch stops the record as well as the file.
    Analytics::settings().enabled = false;
    Analytics::CustomEvent("level_start", {{"level_index", "0"}});
    EXPECT_TRUE(Analytics::recorded().empty());
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenIsLoggedOnceAndTheGameCarriesOn) {
    fs::create_directories(dir);
    // Opening a directory for writing fails whatever the user's permissions are, so the test also
    // holds when run as root.
    fs::create_directories(dir / "analytics.jsonl");  // a directory where the file should be
    Analytics::CustomEvent("level_start");
    Analytics::CustomEvent("level_complete");
    // Two events fail to be written but only one message is logged, while both still reach the
    // record.
    EXPECT_EQ(engine::LogSink::Count("analytics: cannot write"), 1u);
    EXPECT_EQ(Analytics::recorded().size(), 2u);
}

TEST_F(AnalyticsTest, TheRecordKeepsTheLatestEventsUpToItsCapacity) {
    Analytics::settings().writeFile = false;
    Analytics::settings().recordCapacity = 3;
    // Five events, e0 to e4, go into a record of three: e0 and e1 are dropped from the front,
    // leaving e2 to e4.
    for (int i = 0; i < 5; ++i) Analytics::CustomEvent("e" + std::to_string(i));
    ASSERT_EQ(Analytics::recorded().size(), 3u);
    EXPECT_EQ(Analytics::recorded().front().name, "e2");
    EXPECT_EQ(Analytics::recorded().back().name, "e4");
}

TEST_F(AnalyticsTest, ResettingTheEngineEmptiesTheRecord) {
    Analytics::settings().writeFile = false;
    Analytics::CustomEvent("level_start");
    // This resets the engine rather than Analytics itself, so it checks that the record is tied to
    // the engine's reset.
    engine::Engine::get().ResetForTests();
    EXPECT_TRUE(Analytics::recorded().empty());
}

TEST_F(AnalyticsTest, TimestampsUseTheSystemClockByDefault) {
    Analytics::settings().clock = nullptr;
    Analytics::settings().writeFile = false;
    Analytics::CustomEvent("level_start");
    const std::string& stamp = Analytics::recorded().back().timestamp;
    // The form 2024-05-06T07:08:09.250Z has 24 characters: 10 for the date, the T, 12 for the time
    // with milliseconds, and the Z.
    ASSERT_EQ(stamp.size(), 24u) << stamp;
    EXPECT_EQ(stamp.back(), 'Z');
    // Only a lower bound is possible with a real clock; a stamp left at the epoch would read 1970
    // and fail.
    EXPECT_GE(std::stoi(stamp.substr(0, 4)), 2024);
}
