/*
 * Hides its object at start while the save record's CurrentMode is 1; with no save record it
 * leaves the object alone.
 */
#include "game/hud/IndicatorController.h"

#include "engine/core/GameObject.h"
#include "game/progress/PlayerDataController.h"

void IndicatorController::Start() {
    auto* save = PlayerDataController::Instance.get();
    if (save && save->playerData.CurrentMode == 1) gameObject().SetActive(false);
}
