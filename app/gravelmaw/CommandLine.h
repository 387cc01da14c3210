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
    std::string mode;         // --mode single-race|time-trial|levels ("" : single race)
    int arena = 1;
    int level = 1;
    std::string screenshot;   // --screenshot FILE (windowed runs)
    std::vector<std::string> passThrough;  // options for the room service (--server HOST:PORT)
    std::string error;  // set when the arguments could not be read
    bool help = false;

    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
};
