/*
 * Restores the static match and menu state, ending with the environment's say on the store page.
 */
#include "game/core/MConstants.h"

#include <cstdlib>

void MConstants::ResetToStartValues() {
    CurrentLevelNumber = 1;
    isTimeStart = false;
    isTimeOver = false;
    isRaceOver = false;
    isPlayerWin = false;
    TIME_SCALE = 0.95f;
    isAutoBrakeEnabled = false;
    isRaceOverEnabled = false;
    CurrentGameMode = LEVEL;
    isToShowAd = false;
    RATE_US = kStorePage;
    isShowName = true;
    Env_1 = "LevelsMode";
    ReadSettings();
}

void MConstants::ReadSettings() {
    const char* store = std::getenv("GRAVELMAW_STORE_URL");
    // An empty variable counts as unset, and then an earlier override is dropped.
    RATE_US = store && *store ? store : kStorePage;
}
