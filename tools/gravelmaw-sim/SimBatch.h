#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/gravelmaw/MatchRecord.h"
#include "tools/gravelmaw-sim/SimOptions.h"

// One seed's run of the game.
struct SimRun {
    unsigned seed = 0;
    std::optional<MatchRecord> record;  // set when the run reached its results
    std::string failure;                // why not, otherwise
    double seconds = 0;                 // wall time of the run
};

// Runs the game once per seed, `jobs` at a time, each as its own process with its own data
// directory: `game --headless <match options> --seed N --data-dir DIR --record DIR/record.json`,
// its output kept in DIR/output.txt. A run counts when it exits 0 with a complete record; a
// crash, a non-zero exit, a missing record or a run past the time limit is a failure, and the
// batch goes on.
class SimBatch {
public:
    SimBatch(SimOptions options, std::string workDir, std::vector<std::uint8_t> startingSave);

    // Called after every finished run with the number done and failed so far.
    std::function<void(int done, int failed)> progress;

    std::vector<SimRun> Run();
    // The command that plays a seed again, as a player would type it.
    std::string ReplayCommand(unsigned seed) const;

private:
    struct Running;
    bool start(unsigned seed, Running& slot);
    SimRun collect(const Running& slot, int status) const;

    SimOptions options_;
    std::string work_;
    std::vector<std::uint8_t> save_;
};
