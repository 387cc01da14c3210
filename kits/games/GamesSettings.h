#pragma once
#include <string>

namespace games {

// How the games service behaves on this machine. The environment can change it:
// GRAVELMAW_GAMES="signIn=fail,reports=fail,responseSeconds=0.2,player=Ann".
struct GamesSettings {
    bool signInFails = false;     // every sign-in is refused
    bool reportsFail = false;     // every score report is refused
    float responseSeconds = 0.3f; // real seconds before the service answers
    std::string playerName = "Player";
    std::string fileName = "leaderboards.json";  // the scores, in the persistent data directory

    static GamesSettings& current();
    // Reads GRAVELMAW_GAMES into current(); false with `error` naming what did not fit.
    static bool Load(std::string& error);
    static bool SetAll(const std::string& list, std::string& error);
    static const char* environmentVariable() { return "GRAVELMAW_GAMES"; }
    static void ResetForTests();
};

}  // namespace games
