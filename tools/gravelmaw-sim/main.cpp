// gravelmaw-sim: seeded headless matches at scale and their balance table.
//   gravelmaw-sim --seeds 1-100 --jobs 4 [--mode M] [--arena N] [--truck N] [--upgrades K] [--json FILE]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tools/gravelmaw-sim/BalanceTable.h"
#include "tools/gravelmaw-sim/SimBatch.h"
#include "tools/gravelmaw-sim/SimOptions.h"
#include "tools/gravelmaw-sim/StartingSave.h"

namespace {

// A bar on the terminal (standard error) while the runs go; nothing when it is not a terminal.
void ShowProgress(int done, int failed, int total, double seconds) {
    if (!isatty(STDERR_FILENO)) return;
    // Integer division rounds down, so 7 of 20 runs fill 10 of the 30 cells and the bar is full
    // only when all are done. A total of zero shows a full bar instead of dividing by zero.
    const int width = 30, filled = total ? done * width / total : width;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(static_cast<size_t>(width), '.');
    // The carriage return redraws the bar over the previous one; the newline is held back until
    // the last run, so that later output starts on its own line.
    std::fprintf(stderr, "\r[%s] %d/%d runs, %d failed, %.1f s", bar.c_str(), done, total, failed, seconds);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

std::string Describe(const SimOptions& o) {
    std::string what;
    for (const std::string& a : o.matchArgs) what += " " + a;
    // Only the text for the heading is filled in here; the match arguments themselves stay empty.
    if (what.empty()) what = " --mode single-race";
    if (o.truck) what += ", truck " + std::to_string(*o.truck);
    if (o.upgrades) what += " with " + std::to_string(o.upgrades) + " upgrades";
    if (!o.save.empty()) what += ", from the save " + o.save;
    return what;
}

// The truck is written as null when none was chosen, so a reader can tell that from a truck
// number.
nlohmann::json OptionsJson(const SimOptions& o) {
    return {{"match", o.matchArgs}, {"seeds", {o.firstSeed, o.lastSeed}}, {"jobs", o.jobs},
            {"truck", o.truck ? nlohmann::json(*o.truck) : nlohmann::json(nullptr)}, {"upgrades", o.upgrades},
            {"save", o.save}};
}

}  // namespace

// Exit codes: 0 when every run gave a record or help was asked for, 1 when a run failed or the
// temporary folder could not be made, 2 for bad options or a starting save that could not be made.
int main(int argc, char** argv) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    SimOptions options = SimOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), GM_GAME_EXE, cores);
    if (options.help) {
        std::fputs(SimOptions::Usage(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "gravelmaw-sim: %s\n%s", options.error.c_str(), SimOptions::Usage());
        return 2;
    }

    const bool temporary = options.work.empty();
    std::string work = options.work;
    if (temporary) {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string, and afterwards it holds the name of the folder created.
        std::string pattern = (std::filesystem::temp_directory_path() / "gravelmaw-sim-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("gravelmaw-sim: a temporary folder");
            return 1;
        }
        work = pattern;
    }
    std::filesystem::create_directories(work);
    // Stays empty when no option touches the save. An empty result from Make therefore has to end
    // the program below, or a failed save would look like a batch that asked for none.
    std::vector<std::uint8_t> save;
    if (options.changesSave()) {
        std::string error;
        save = StartingSave::Make(options, work + "/new-player", error);
        if (save.empty()) {
            std::fprintf(stderr, "gravelmaw-sim: %s\n", error.c_str());
            // Only a folder made here is removed; one named by the user is kept with its contents,
            // on this path and at the normal end.
            if (temporary) std::filesystem::remove_all(work);
            return 2;
        }
    }

    std::printf("gravelmaw-sim: seeds %u-%u of%s on %d workers\n", options.firstSeed, options.lastSeed,
                Describe(options).c_str(), options.jobs);
    // Pushes the heading out before the long batch starts, even when standard output is a pipe or
    // a file and so fully buffered.
    std::fflush(stdout);
    // A steady clock keeps the measured time right if the system time is changed during the batch.
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    SimBatch batch(options, work, save);
    // Set before Run so that progress can be reported while the batch works. The callback captures
    // locals by reference, which is fine as they live until main returns.
    batch.progress = [&](int done, int failed) { ShowProgress(done, failed, options.runs(), elapsed()); };
    std::vector<SimRun> runs = batch.Run();
    const double wall = elapsed();

    std::vector<MatchRecord> records;
    nlohmann::json failedJson = nlohmann::json::array();
    std::string failedText;
    // Splits the runs in two: those with a record feed the balance table, the others are listed
    // with their seed, reason and replay command, both as text and as JSON.
    for (const SimRun& r : runs) {
        if (r.record) {
            records.push_back(*r.record);
            continue;
        }
        failedJson.push_back({{"seed", r.seed}, {"failure", r.failure}, {"replay", batch.ReplayCommand(r.seed)}});
        failedText += "  seed " + std::to_string(r.seed) + ": " + r.failure + "; replay: " + batch.ReplayCommand(r.seed) + "\n";
    }
    BalanceTable table = BalanceTable::From(records);
    std::fputs(table.Text().c_str(), stdout);
    // Each run without a record counts as failed, so 100 runs with 97 records print 3 of 100.
    std::printf("failed runs: %zu of %zu\n%s", runs.size() - records.size(), runs.size(), failedText.c_str());
    std::printf("wall time: %.2f s for %zu runs on %d workers\n", wall, runs.size(), options.jobs);

    if (!options.json.empty()) {
        nlohmann::json matches = nlohmann::json::array();
        for (const MatchRecord& m : records) matches.push_back(m.ToJson());
        nlohmann::json out = {{"options", OptionsJson(options)}, {"matches", matches}, {"failed", failedJson},
                              {"summary", table.ToJson()},      {"wall", wall}};
        std::ofstream file(options.json);
        file << out.dump(2) << "\n";
        // A write error is reported but does not change the exit code, which depends on the runs
        // alone.
        if (!file) std::fprintf(stderr, "gravelmaw-sim: could not write %s\n", options.json.c_str());
    }
    if (temporary) std::filesystem::remove_all(work);
    return records.size() == runs.size() ? 0 : 1;
}
