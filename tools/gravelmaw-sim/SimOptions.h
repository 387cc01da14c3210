#pragma once
#include <optional>
#include <string>
#include <vector>

// What a batch plays: the game's own options for the match, the seeds, the workers, and the
// save each run starts from.
struct SimOptions {
    std::string game;                   // the game executable
    std::vector<std::string> matchArgs;  // passed on: --mode M, --arena N, --level N, --server H:P
    unsigned firstSeed = 1, lastSeed = 100;
    int jobs = 1;
    std::optional<int> truck;  // the garage truck the save selects (1-based)
    int upgrades = 0;          // upgrades bought for it
    std::string save;          // a save file to start every run from ("" : a new player's)
    std::string json;          // where the records and the summary go ("" : nowhere)
    std::string work;          // the runs' data directories ("" : a temporary folder, removed)
    double timeout = 120;      // seconds a run may take
    bool help = false;
    std::string error;

    int runs() const { return static_cast<int>(lastSeed - firstSeed + 1); }
    bool changesSave() const { return truck || upgrades > 0 || !save.empty(); }

    static SimOptions Parse(const std::vector<std::string>& args, const std::string& defaultGame, int defaultJobs);
    static const char* Usage();
};
