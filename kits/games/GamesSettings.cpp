/*
 * Keeps the shared settings of the games service and changes them from a comma-separated list of
 * key=value pairs. Load() takes the list from the environment, SetAll() splits it, and Set()
 * writes one value into current(). A pair that does not fit makes the result false, but the pairs
 * around it still take effect.
 */
#include "kits/games/GamesSettings.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace games {

namespace {

bool ParseOutcome(const std::string& value, bool& fails) {
    if (value == "fail") fails = true;
    else if (value == "ok") fails = false;
    else return false;
    return true;
}

bool Set(const std::string& key, const std::string& value) {
    GamesSettings& s = GamesSettings::current();
    if (key == "signIn") return ParseOutcome(value, s.signInFails);
    if (key == "reports") return ParseOutcome(value, s.reportsFail);
    if (key == "player") {
        s.playerName = value;
        return !value.empty();
    }
    if (key == "responseSeconds") {
        char* end = nullptr;
        const float seconds = std::strtof(value.c_str(), &end);
        // An empty value needs its own test, as strtof then stops on the terminator just as after
        // a full number. "0.2s" fails on the leftover "s", "nan" on the finite test; 0 and 60 are
        // both allowed.
        if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 60) return false;
        s.responseSeconds = seconds;
        return true;
    }
    return false;
}

}  // namespace

GamesSettings& GamesSettings::current() {
    static GamesSettings settings;
    return settings;
}

bool GamesSettings::SetAll(const std::string& list, std::string& error) {
    std::stringstream in(list);
    std::string pair;
    bool ok = true;
    while (std::getline(in, pair, ',')) {
        if (pair.empty()) continue;
        const auto eq = pair.find('=');
        // Only the first '=' splits, so "player=A=B" gives the name "A=B". A name cannot hold a
        // comma, which ends the pair.
        if (eq != std::string::npos && Set(pair.substr(0, eq), pair.substr(eq + 1))) continue;
        error += (error.empty() ? "" : "; ") + std::string("games setting \"") + pair +
                 "\" is not one of signIn=ok|fail, reports=ok|fail, responseSeconds=S, player=NAME";
        ok = false;
    }
    return ok;
}

bool GamesSettings::Load(std::string& error) {
    const char* env = std::getenv(environmentVariable());
    // An unset variable counts as success and leaves the settings as they are.
    return !env || SetAll(env, error);
}

void GamesSettings::ResetForTests() { current() = GamesSettings{}; }

}  // namespace games
