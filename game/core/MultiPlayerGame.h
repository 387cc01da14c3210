#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/AIPlayerData.h"

// Play-mode flags chosen in the menus, the bot line-up and the room-service property keys.
// Everything is static and lives for the whole process.
class MultiPlayerGame {
public:
    static inline std::string PLAYER_LOADING = "loadingPlayer";
    static inline bool isSinglePlayer = false;
    static inline bool isLastManStandingMode = false;
    static inline bool isTimeTrial = false;
    static inline bool isDemolition = false;
    static inline bool isLevelMode = false;
    static inline int NO_AI_CAR = 2;
    static std::vector<std::string> AI_NamesList;  // the roster, in its listed order
    // The bots of the next or running match; empty optional = none chosen ("null").
    static inline std::optional<std::vector<AIPlayerData>> TempNamesList;

    static constexpr const char* PLAYER_COUNTRY = "PlayerCountry";
    static constexpr const char* PLAYER_READY = "IsPlayerReady";
    static constexpr const char* PLAYER_LOADED_LEVEL = "PlayerLoadedLevel";

    // Internet reachable through the carrier network or a local network, as the device says.
    static bool IsInternetConnection();
    // The player's name from the save record ("" before the save controller exists).
    static std::string getPlayerName();
    // "Guest " and a random number from 10 to 99999; logs "Na " and the name.
    static std::string getDefaultPlayerName();
    // Forgets the bot line-up so the next setAIData chooses anew.
    static void ClearAIData();

    // Bot line-up choice and the roster draw. They need the country table and the rival
    // countries, so they are defined with the bot code in game/lobby (link game_lobby to use).
    static void setAIData();
    static std::string getRandomeName(std::vector<std::string>& playersNamesList);

    static const std::vector<std::string>& BotRoster();
    static void ResetToStartValues();
};
