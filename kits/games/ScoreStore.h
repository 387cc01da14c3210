#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace games {

// A leaderboard as this machine keeps it: the local player's best and latest scores.
struct LeaderboardEntry {
    std::string player;
    std::int64_t best = 0;
    std::int64_t latest = 0;
    std::int64_t reports = 0;
};

// The games service's scores on this machine: one JSON file in the persistent data
// directory, rewritten whole and crash-safe on every report (a crash leaves the previous
// scores), moved aside when it cannot be read.
//   {"leaderboards": {"CgkI_board": {"player": "Ann", "best": 1500, "latest": 1200, "reports": 3}}}
class ScoreStore {
public:
    static std::string path();
    // The entry of a leaderboard, if a score was ever kept for it.
    static std::optional<LeaderboardEntry> Find(const std::string& leaderboardId);
    // Keeps a score; false with `error` when the file cannot be written (nothing changed).
    static bool Record(const std::string& leaderboardId, const std::string& player, std::int64_t score, std::string& error);
};

}  // namespace games
