/*
 * Signs the local player in at Start and sends scores for a signed-in player; both answers are
 * only written to the log. The sign-in result is not stored: OnAddScoreToLeaderBorad asks the
 * service on every call.
 */
#include "game/services/SocialManager.h"

#include <functional>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/ProcessStart.h"
#include "kits/games/GamesService.h"

namespace {

// Exists for its initialiser, which registers ResetStatics while the program's globals are set up.
const bool registered = [] {
    ProcessStart::Register([] { SocialManager::ResetStatics(); });
    return true;
}();

// The two answers' handlers, made once on first use and shared by every call.
const std::function<void(bool)>& SignInAnswer() {
    static const std::function<void(bool)> answer = [](bool success) {
        engine::Debug::Log(success ? "Login Sucess" : "Login failed");
    };
    return answer;
}

const std::function<void(bool)>& ScoreAnswer() {
    static const std::function<void(bool)> answer = [](bool success) {
        engine::Debug::Log(success ? "Update Score Success" : "Update Score Fail");
    };
    return answer;
}

}  // namespace

void SocialManager::ResetStatics() { instance = {}; }

void SocialManager::Awake() { instance = engine::Ref<SocialManager>(this); }

void SocialManager::Start() {
    // Copied once here, so a later change of LEADERBOARD_ID does not reach this object.
    leaderboard = LEADERBOARD_ID;
    LogIn();
    engine::DontDestroyOnLoad(&gameObject());
}

void SocialManager::LogIn() { games::GamesService::localUser().Authenticate(SignInAnswer()); }

void SocialManager::OnShowLeaderBoard() {}

void SocialManager::OnAddScoreToLeaderBorad(int score) {
    // A score from a signed-out player is dropped, not kept for later.
    if (!games::GamesService::localUser().authenticated()) return;
    games::GamesService::ReportScore(score, leaderboard, ScoreAnswer());
}

void SocialManager::OnLogOut() {}
