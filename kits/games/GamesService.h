#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "kits/games/LocalPlayer.h"

namespace games {

// The games service: the local player's sign-in and leaderboard scores. On this machine it is
// served locally: sign-in succeeds unless the settings refuse it, and scores are kept in a
// file in the data directory (ScoreStore). Answers arrive on the main thread after the
// settings' response time. Logged: "games: signed in as Player", "games: sign-in refused",
// "games: score 1200 on CgkI_board (best 1500)", "games: score not kept: ...".
class GamesService {
public:
    static LocalPlayer& localUser();

    // Reports a score to a leaderboard; the callback gets whether it was kept. Refused when
    // the player is not signed in, the leaderboard has no identifier, or the file cannot be
    // written.
    static void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool success)> callback);

    // Signed out, answers still under way dropped.
    static void ResetForTests();
};

}  // namespace games
