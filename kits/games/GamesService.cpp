/*
 * Answers sign-in and score requests locally, through callbacks that run after a set delay.
 * Authenticate() and ReportScore() both wrap their work in Answer(), which schedules it and drops
 * it if a reset came in between. The signed-in player sits in the shared State, and accepted
 * scores go to ScoreStore. Checks are made when the answer runs, not when the request is made.
 */
#include "kits/games/GamesService.h"

#include "engine/core/Debug.h"
#include "engine/core/EngineResetHook.h"
#include "engine/core/PendingCalls.h"
#include "kits/games/GamesSettings.h"
#include "kits/games/ScoreStore.h"

namespace games {

namespace {

struct State {
    LocalPlayer player;
    unsigned generation = 0;  // answers asked before a reset are dropped
    bool resetInstalled = false;
};

State& state() {
    static State s;
    return s;
}

// Answers a moment later on the main thread, as a real service would.
void Answer(std::function<void()> answer) {
    State& s = state();
    if (!s.resetInstalled) {
        s.resetInstalled = true;
        // Resetting the engine also signs the player out and drops waiting answers. The flag
        // survives ResetForTests(), so the hook is added once.
        engine::AddEngineResetHook([] { GamesService::ResetForTests(); });
    }
    engine::PendingCalls::After(GamesSettings::current().responseSeconds, [generation = s.generation, answer = std::move(answer)] {
        // A request made in generation 0 is dropped once a reset has made it 1; its callback is
        // then never called, not even with false.
        if (generation == state().generation) answer();
    });
}

bool ValidLeaderboard(const std::string& id) {
    // Accepts 1 to 128 bytes of printable ASCII without spaces: "my board" is refused for its
    // space, and so are accented letters.
    if (id.empty() || id.size() > 128) return false;
    for (unsigned char c : id)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

}  // namespace

void LocalPlayer::Authenticate(std::function<void(bool success)> callback) {
    // Captures a bare `this`, so the player must outlive the answer. The one from localUser()
    // does: it is static, and a reset assigns to it in place.
    Answer([this, callback = std::move(callback)] {
        const GamesSettings& settings = GamesSettings::current();
        // A player already signed in gets yes even when signInFails is set, and keeps the name
        // taken at the first sign-in.
        const bool ok = authenticated_ || !settings.signInFails;
        if (ok && !authenticated_) {
            authenticated_ = true;
            userName_ = settings.playerName;
            engine::Debug::Log("games: signed in as " + userName_);
        }
        if (!ok) engine::Debug::Log("games: sign-in refused");
        if (callback) callback(ok);
    });
}

LocalPlayer& GamesService::localUser() { return state().player; }

void GamesService::ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool success)> callback) {
    Answer([score, leaderboardId, callback = std::move(callback)] {
        // Stays empty on success. The first check that fails fills it, and the score is recorded
        // only when all have passed.
        std::string why;
        if (!localUser().authenticated()) why = "the player is not signed in";
        else if (!ValidLeaderboard(leaderboardId)) why = "no such leaderboard \"" + leaderboardId + "\"";
        else if (GamesSettings::current().reportsFail) why = "the service refused it";
        else ScoreStore::Record(leaderboardId, localUser().userName(), score, why);
        if (why.empty()) {
            const auto entry = ScoreStore::Find(leaderboardId);
            engine::Debug::Log("games: score " + std::to_string(score) + " on " + leaderboardId + " (best " +
                               std::to_string(entry ? entry->best : score) + ")");
        } else {
            engine::Debug::Log("games: score not kept: " + why);
        }
        if (callback) callback(why.empty());
    });
}

void GamesService::ResetForTests() {
    State& s = state();
    ++s.generation;
    s.player = LocalPlayer{};
}

}  // namespace games
