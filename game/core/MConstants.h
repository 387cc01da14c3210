#pragma once
#include <string>

// Game-wide state of the running match and the menus; lives for the whole process.
class MConstants {
public:
    enum GAME_MODES : int { FREE = 0, LEVEL = 1, MULTI_PLAYER = 2 };

    static inline int CurrentLevelNumber = 1;
    static inline bool isTimeStart = false;
    static inline bool isTimeOver = false;
    static inline bool isRaceOver = false;
    static inline bool isPlayerWin = false;
    static inline float TIME_SCALE = 0.95f;
    static inline bool isAutoBrakeEnabled = false;
    static inline bool isRaceOverEnabled = false;
    static inline GAME_MODES CurrentGameMode = LEVEL;
    static inline bool isToShowAd = false;
    // Store page of the game; a setting (GRAVELMAW_STORE_URL overrides it, read at start-up).
    static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.gravelmaw.trucks";
    static inline std::string RATE_US = kStorePage;
    static inline bool isShowName = true;
    static inline std::string Env_1 = "LevelsMode";

    // Puts every field back to its process-start value (tests start from "process start").
    static void ResetToStartValues();
    // Takes the settings the environment overrides (GRAVELMAW_STORE_URL); the game does this
    // when it starts.
    static void ReadSettings();
};
