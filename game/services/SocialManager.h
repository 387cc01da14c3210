#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The games service for the game: signs the local player in when the game starts and can
// submit a score to one leaderboard. Lives for the whole game.
class SocialManager : public engine::Component {
public:
    static inline engine::Ref<SocialManager> instance;
    std::string leaderboard;

    // The leaderboard's identifier in the games service; a setting.
    static inline std::string LEADERBOARD_ID = "gravelmaw_best_drivers";

    void Awake() override;
    void Start() override;

    void LogIn();
    // The main menu's leaderboard button: does nothing.
    void OnShowLeaderBoard();
    // Sends the score, only when the player is signed in.
    void OnAddScoreToLeaderBorad(int score);
    void OnLogOut();

    static void ResetStatics();
};
