/*
 * Shows the price of the arena in CurrentEnvironment, which the arena menu sets before it opens
 * this popup; a number outside the list leaves the text alone.
 */
#include "game/menus/EnvironmentPopupManager.h"

#include <string>

#include "game/menus/GarageRecord.h"

void EnvironmentPopupManager::OnEnable() {
    playerData = GarageRecord::Record();
    if (!playerData || !requiredCoins) return;
    auto index = static_cast<size_t>(playerData->CurrentEnvironment - 1);
    if (playerData->CurrentEnvironment >= 1 && index < playerData->envioronmentList.size())
        requiredCoins->text = std::to_string(playerData->envioronmentList[index].UnlockPrice);
}
