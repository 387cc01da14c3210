// gravelmaw-sim against the game: what the table adds up is what the runs print, a seed plays
// the same match in the batch and alone, failed runs are listed with their seeds, and the
// truck the save selects is the one the player drives.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/gravelmaw/MatchRecord.h"
#include "tests/app/gravelmaw/CommandOutput.h"
#include "tools/gravelmaw-sim/BalanceTable.h"
#include "tools/gravelmaw-sim/SimOptions.h"

namespace fs = std::filesystem;

namespace {

using Output = testing_support::CommandOutput;

Output Execute(const std::string& command) { return testing_support::RunCommand(command); }

// The process id and the name keep tests that run at the same time apart, and the directory is
// emptied first in case an earlier process had the same id. A failed ASSERT returns before the
// cleanup at the end of a test, so its files stay on disk.
fs::path TestDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("gravelmaw-sim-test-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// With exceptions off, a missing or broken file gives a discarded value instead of a throw, and
// is_object() is then false for it.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// One truck's "record truck:" line as the game prints it.
struct PrintedTruck {
    std::string row;  // "Hauler (player)" or the bot's truck
    int place = 0;
    bool finished = false;
    int kills = 0, deaths = 0, pickups = 0;
    double damage = 0;
    std::optional<double> behind;  // printed only for a truck the race closed on
};

std::vector<PrintedTruck> PrintedTrucks(const Output& run) {
    std::vector<PrintedTruck> out;
    // Group 5 is the whole optional "behind" phrase and group 6 the number in it: ", behind 12.50
    // s" gives 12.50. The lazy .*? before it matters, since a greedy one would swallow the phrase
    // and leave the optional group unmatched.
    std::regex line(R"(^record truck: ([0-9]+)\. .+ \(([A-Za-z]+), (player|bot)\): (finished|eliminated|did not finish).*?(, behind ([0-9.]+) s)?, kills ([0-9]+), deaths ([0-9]+), damage ([0-9]+), pickups ([0-9]+), stuck .*$)");
    for (const std::string& l : run.lines) {
        std::smatch m;
        // regex_match must cover the whole line, so other output is skipped. If the game's wording
        // changes, trucks go missing here, and the caller's check for three trucks catches it.
        if (!std::regex_match(l, m, line)) continue;
        PrintedTruck t;
        t.place = std::stoi(m[1]);
        // This has to produce the same name as the "truck" field of the summary rows, because the
        // two are matched by it. The player's truck gets a row apart from bots driving the same
        // model.
        t.row = m[3] == "player" ? m[2].str() + " (player)" : m[2].str();
        t.finished = m[4] == "finished";
        if (m[5].matched) t.behind = std::stod(m[6]);
        t.kills = std::stoi(m[7]);
        t.deaths = std::stoi(m[8]);
        t.damage = std::stod(m[9]);
        t.pickups = std::stoi(m[10]);
        out.push_back(t);
    }
    return out;
}

std::string Game() { return GRAVELMAW_EXE; }
std::string Sim() { return GRAVELMAW_SIM_EXE; }

TEST(GravelmawSim, TheTableAddsUpWhatTheRunsPrintAndASeedPlaysTheSameMatchAlone) {
    fs::path dir = TestDir("table");
    // Three workers let the runs overlap, so the lookup by seed - 1 further down also checks that
    // matches are stored in seed order and not in order of finishing.
    Output batch = Execute(Sim() + " --seeds 1-3 --jobs 3 --json " + (dir / "batch.json").string());
    ASSERT_EQ(batch.exitCode, 0) << batch.output;
    nlohmann::json out = ReadJson(dir / "batch.json");
    ASSERT_TRUE(out.is_object()) << batch.output;
    ASSERT_EQ(out["matches"].size(), 3u);
    EXPECT_TRUE(out["failed"].empty());

    // Totals are doubles so that the means below are not cut by integer division. behind is
    // divided by closedOn, not by races, as only some trucks have that figure.
    struct Sums {
        int races = 0, wins = 0, finished = 0, closedOn = 0;
        double place = 0, kills = 0, deaths = 0, damage = 0, pickups = 0, behind = 0;
    };
    std::map<std::string, Sums> printed;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        // Each run gets its own data directory, so nothing saved by one seed's match can influence
        // the next.
        fs::path data = dir / ("alone-" + std::to_string(seed));
        Output alone = Execute(Game() + " --headless --seed " + std::to_string(seed) + " --data-dir " + data.string() +
                            " --record " + (data / "record.json").string());
        ASSERT_EQ(alone.exitCode, 0) << alone.output;
        // the same seed alone gives the record the batch kept for it
        EXPECT_EQ(MatchRecord::FromJson(ReadJson(data / "record.json")), MatchRecord::FromJson(out["matches"][seed - 1]))
            << "seed " << seed;
        std::vector<PrintedTruck> trucks = PrintedTrucks(alone);
        ASSERT_EQ(trucks.size(), 3u) << alone.output;
        for (const PrintedTruck& t : trucks) {
            // The first use of a name creates a zeroed entry. races counts truck appearances, so
            // two bots with the same truck in one match add two.
            Sums& s = printed[t.row];
            ++s.races;
            s.wins += t.place == 1;
            s.finished += t.finished;
            s.place += t.place;
            s.kills += t.kills;
            s.deaths += t.deaths;
            s.damage += t.damage;
            s.pickups += t.pickups;
            if (t.behind) {
                ++s.closedOn;
                s.behind += *t.behind;
            }
        }
    }
    const nlohmann::json& rows = out["summary"]["trucks"];
    // Equal sizes, together with the name lookup for each row, guard against trucks missing on
    // either side.
    ASSERT_EQ(rows.size(), printed.size());
    for (const nlohmann::json& row : rows) {
        const std::string name = row["truck"].get<std::string>();
        ASSERT_TRUE(printed.count(name)) << name;
        const Sums& s = printed[name];
        EXPECT_EQ(row["races"].get<int>(), s.races) << name;
        EXPECT_EQ(row["wins"].get<int>(), s.wins) << name;
        EXPECT_EQ(row["finished"].get<int>(), s.finished) << name;
        // Places and counts are printed exactly, so only floating-point error in the division has
        // to be allowed for.
        EXPECT_NEAR(row["meanPlace"].get<double>(), s.place / s.races, 1e-9) << name;
        EXPECT_NEAR(row["kills"].get<double>(), s.kills / s.races, 1e-9) << name;
        EXPECT_NEAR(row["deaths"].get<double>(), s.deaths / s.races, 1e-9) << name;
        // Rounding to a whole number shifts a figure by at most 0.5, and the mean of such shifts
        // can't exceed 0.5 however many races there are.
        EXPECT_NEAR(row["damage"].get<double>(), s.damage / s.races, 0.5) << name;  // printed whole
        EXPECT_NEAR(row["pickups"].get<double>(), s.pickups / s.races, 1e-9) << name;
        EXPECT_EQ(row["closedOn"].get<int>(), s.closedOn) << name;
        // A truck the race never closed on has no mean to compare, and dividing by its closedOn of
        // 0 would be meaningless.
        if (s.closedOn) {
            EXPECT_NEAR(row["meanBehind"].get<double>(), s.behind / s.closedOn, 0.01) << name;  // printed to 0.01
        }
    }
    // the table itself and the wall time are printed
    EXPECT_NE(batch.output.find("Hauler (player)"), std::string::npos) << batch.output;
    EXPECT_TRUE(std::regex_search(batch.output, std::regex(R"(wall time: [0-9.]+ s for 3 runs on 3 workers)"))) << batch.output;
    fs::remove_all(dir);
}

TEST(GravelmawSim, FailedRunsAreListedWithTheirSeedsAndTheBatchGoesOn) {
    fs::path dir = TestDir("failures");
    // The game as the batch runs it, except that seed 2 crashes and seed 3 stops 25 seconds into
    // the match, long before the results (a save that selects a truck the garage lacks no longer
    // stops a match: the game falls back to a truck it has).
    fs::path wrapper = dir / "game.sh";
    {
        // The inner scope closes the stream before the batch starts, so the script is completely
        // written when it is first run.
        std::ofstream sh(wrapper);
        // The spaces around $* let an option match as a whole word, even at the end, so "--seed 2"
        // does not also catch "--seed 20". kill hits the shell itself, so the batch sees a death
        // by signal, and exec makes the game's own exit status the one reported.
        sh << "#!/bin/sh\n"
              "case \" $* \" in\n"
              "  *\" --seed 2 \"*) kill -SEGV $$ ;;\n"
              "  *\" --seed 3 \"*) exec '"
           << Game() << "' \"$@\" --frames 1500 ;;\n"
              "esac\n"
              "exec '"
           << Game() << "' \"$@\"\n";
    }
    // A file made by ofstream is not executable, and the batch has to start this one as a program.
    fs::permissions(wrapper, fs::perms::owner_all);
    Output batch = Execute(Sim() + " --seeds 1-3 --jobs 3 --game " + wrapper.string() + " --json " + (dir / "out.json").string());
    // Failed runs change the exit code but do not stop the JSON from being written, as the checks
    // below read it.
    EXPECT_EQ(batch.exitCode, 1) << "some runs failed: " << batch.output;
    nlohmann::json out = ReadJson(dir / "out.json");
    ASSERT_TRUE(out.is_object()) << batch.output;
    // Only successful runs are kept in matches, so with failures around, an index no longer tells
    // the seed and the seed field has to be read.
    ASSERT_EQ(out["matches"].size(), 1u) << batch.output;
    EXPECT_EQ(out["matches"][0]["seed"].get<unsigned>(), 1u);
    ASSERT_EQ(out["failed"].size(), 2u) << batch.output;
    EXPECT_EQ(out["failed"][0]["seed"].get<unsigned>(), 2u);
    EXPECT_NE(out["failed"][0]["failure"].get<std::string>().find("crashed"), std::string::npos) << out["failed"][0];
    EXPECT_EQ(out["failed"][1]["seed"].get<unsigned>(), 3u);
    // This run doesn't crash; it simply ends early, so the absent record is what gives it away.
    EXPECT_EQ(out["failed"][1]["failure"].get<std::string>(), "wrote no match record") << out["failed"][1];
    EXPECT_EQ(out["summary"]["matches"]["matches"].get<int>(), 1);
    EXPECT_NE(batch.output.find("failed runs: 2 of 3"), std::string::npos) << batch.output;
    EXPECT_NE(batch.output.find("seed 3: "), std::string::npos) << batch.output;
    // The printed command lets someone repeat a failed match from its seed.
    EXPECT_NE(batch.output.find("replay: gravelmaw --headless --seed 2"), std::string::npos) << batch.output;
    fs::remove_all(dir);
}

TEST(GravelmawSim, TheSavedTruckIsTheOneThePlayerDrives) {
    fs::path dir = TestDir("truck");
    // A range with equal ends is a single run. Truck numbers start at 1, so 5 is the last truck in
    // the garage.
    Output batch = Execute(Sim() + " --seeds 4-4 --jobs 1 --truck 5 --upgrades 5 --json " + (dir / "out.json").string());
    ASSERT_EQ(batch.exitCode, 0) << batch.output;
    nlohmann::json out = ReadJson(dir / "out.json");
    ASSERT_EQ(out["matches"].size(), 1u);
    // Without this flag a record with no player truck would pass, as the loop would check nothing.
    bool seen = false;
    for (const auto& t : out["matches"][0]["trucks"])
        if (t["player"].get<bool>()) {
            EXPECT_EQ(t["truck"].get<std::string>(), "Juggernaut");
            seen = true;
        }
    EXPECT_TRUE(seen);
    Output refused = Execute(Sim() + " --seeds 1-1 --truck 9");
    // A bad option gives 2, which keeps it apart from the 1 of a batch with failed runs.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.output.find("the garage has trucks 1 to 5, not 9"), std::string::npos) << refused.output;
    fs::remove_all(dir);
}

// The spread of a field: the winner to the last truck, whether that one crossed the line or the
// race closed on it; a match the winner did not finish gives no spread.
TEST(GravelmawSim, TheLastTruckCountsWithHowFarBehindItWasWhenTheRaceClosed) {
    // gap is a finisher's distance in seconds from the winner, and behind is the same idea for a
    // truck still driving when the race closed. The helper sets a time only for finishers, 100
    // seconds plus the gap.
    auto truck = [](const char* name, int place, bool finished, std::optional<double> gap, std::optional<double> behind) {
        TruckRecord t;
        t.name = t.truck = name;
        t.place = place;
        t.finished = finished;
        if (finished) t.time = 100 + gap.value_or(0);
        t.gap = gap;
        t.behind = behind;
        return t;
    };
    MatchRecord allIn, closedOnTwo, unfinished;
    allIn.trucks = {truck("A", 1, true, 0.0, {}), truck("B", 2, true, 3.0, {}), truck("C", 3, true, 4.0, {})};
    closedOnTwo.trucks = {truck("A", 1, true, 0.0, {}), truck("B", 2, false, {}, 12.0), truck("C", 3, false, {}, 30.0)};
    unfinished.trucks = {truck("A", 1, false, {}, {}), truck("B", 2, false, {}, {})};
    BalanceTable table = BalanceTable::From({allIn, closedOnTwo, unfinished});
    // allIn and closedOnTwo count; unfinished does not, because without a finishing winner there
    // is nothing to measure from.
    EXPECT_EQ(table.matches.withLastGap, 2);
    // The last truck is 4.0 behind in allIn, by its gap, and 30.0 in closedOnTwo, by its behind
    // value. The median of two values is their mean, here 17.0.
    EXPECT_DOUBLE_EQ(table.matches.medianLastGap, (4.0 + 30.0) / 2);
    // closedOnTwo has a single finisher and is left out. Counted as a spread of 0, it would pull
    // the median down to 2.0.
    EXPECT_DOUBLE_EQ(table.matches.medianSpread, 4.0) << "only the finishers of a match spread";
    for (const TruckBalance& row : table.trucks)
        if (row.truck == "B") {
            // B finishes once with a gap of 3.0, is closed on once at 12.0 and has neither in the
            // third match. Each mean is taken over its own single case, not over three races.
            EXPECT_EQ(row.closedOn, 1);
            EXPECT_DOUBLE_EQ(row.meanBehind, 12.0);
            EXPECT_DOUBLE_EQ(row.meanGap, 3.0);
        }
}

TEST(GravelmawSim, OptionsAreReadOrRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // "" : accepted
    };
    const Case cases[] = {
        {{"--seeds", "3-7", "--jobs", "2", "--mode", "single-race", "--arena", "1"}, ""},
        {{"--seeds", "7-3"}, "--seeds takes A-B (A <= B) or one seed"},
        {{"--upgrades", "6"}, "--upgrades takes 0 to 5"},
        {{"--jobs", "0"}, "--jobs takes a whole number from 1"},
        {{"--truck"}, "--truck needs a value"},
        {{"--laps", "3"}, "unknown option --laps"},
    };
    for (const Case& c : cases) {
        // The last argument is the worker count used when --jobs is absent. An accepted command
        // line leaves error empty, so one comparison serves both kinds of case.
        SimOptions o = SimOptions::Parse(c.args, "gravelmaw", 8);
        EXPECT_EQ(o.error, c.error) << c.args[0];
    }
    SimOptions o = SimOptions::Parse(cases[0].args, "gravelmaw", 8);
    // Both ends of the range count: 3, 4, 5, 6 and 7 make five runs.
    EXPECT_EQ(o.runs(), 5);
    EXPECT_EQ(o.jobs, 2);
    // --seeds and --jobs are used up by the batch, while the match options are kept in their given
    // order. Options are not passed on blindly, as the refusal of --laps shows.
    EXPECT_EQ(o.matchArgs, (std::vector<std::string>{"--mode", "single-race", "--arena", "1"}));
    EXPECT_EQ(SimOptions::Parse({}, "gravelmaw", 8).jobs, 8) << "the machine's cores by default";
}

}  // namespace
