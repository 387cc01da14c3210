/*
 * Counts a lap, caps it at the level's total (2 without a levels manager), then updates the HUD.
 */
#include "game/race/FinishLineController.h"

#include "game/hud/HudMenuManager.h"
#include "game/race/LevelsManager.h"

void FinishLineController::IncreamentRoundLaps() {
    LevelsManager* levels = LevelsManager::instance.get();
    int total = levels ? levels->currentLevelsNumbersOfLaps : 2;
    ++currentRountLaps;
    // With a total of 3, a fourth call still shows 3 of 3.
    if (currentRountLaps > total) currentRountLaps = total;
    if (auto* hud = HudMenuManager::instance.get()) {
        hud->setLaps(currentRountLaps, total);
        hud->LapComplete();
    }
}
