#pragma once
// Runs the game executable headless and reads what it printed and saved.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CommandOutput.h"

namespace headless_run {

using GameRun = testing_support::CommandOutput;

inline GameRun Execute(const std::string& command) { return testing_support::RunCommand(command); }

inline std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("gravelmaw-headless-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

// `environment`: settings put before the command ("GRAVELMAW_NETWORK=none").
inline GameRun Play(const std::string& args, const std::filesystem::path& dataDir, const std::string& environment = "") {
    return Execute(environment + " " + GRAVELMAW_EXE + " --headless " + args + " --data-dir " + dataDir.string());
}

// The game seconds of the last line, `match over: game time G s, wall time W s`; -1 without it.
inline double GameSeconds(const GameRun& run) {
    std::smatch m;
    if (run.lines.empty() ||
        !std::regex_match(run.lines.back(), m, std::regex(R"(match over: game time ([0-9.]+) s, wall time [0-9.]+ s, cpu time [0-9.]+ s)")))
        return -1;
    return std::stod(m[1]);
}

inline nlohmann::json Save(const std::filesystem::path& dataDir) {
    GameRun dump = Execute(std::string(GRAVELMAW_SAVE_EXE) + " dump " + (dataDir / "GameState.Gd").string());
    return nlohmann::json::parse(dump.output, nullptr, false);
}

inline std::vector<std::string> ResultRows(const GameRun& run) {
    std::vector<std::string> rows;
    std::regex row(R"(^  [0-9]+\. .+ \(.*\) -?[0-9]+$)");
    for (const auto& l : run.lines)
        if (std::regex_match(l, row)) rows.push_back(l);
    return rows;
}

// Everything but the wall time and where the save went.
inline std::string GameOutput(const GameRun& run) {
    std::string out;
    for (const auto& l : run.lines)
        if (l.rfind("saved:", 0) != 0 && l.rfind("match over:", 0) != 0) out += l + "\n";
    return out;
}

}  // namespace headless_run
