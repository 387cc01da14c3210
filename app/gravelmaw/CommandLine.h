#pragma once
#include <optional>
#include <string>
#include <vector>

// Options of the game executable.
struct CommandLine {
    bool headless = false;
    long long frames = -1;  // run this many frames, then quit (-1: until the game quits)
    std::string dataDir;
    std::optional<unsigned> seed;
    std::string mode;         // --mode M ("" : single race)
    std::string name;         // --name NAME ("" : the saved name)
    bool testUnlock = false;  // --test-unlock: the menu's hidden test spot first (rank 10, gold and cash)
    int arena = 1;
    int level = 1;
    std::string screenshot;   // --screenshot FILE (windowed runs)
    std::string record;       // --record FILE: the match's record as JSON
    std::string scene;        // --scene NAME: a race scene by name instead of --arena's
    std::vector<std::string> passThrough;  // options for the room service (--server HOST:PORT)
    std::string error;  // set when the arguments could not be read
    bool help = false;

    static bool IsMode(const std::string& mode);
    static bool IsOnlineMode(const std::string& mode);
    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
};
