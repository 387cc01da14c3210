/*
 * Recomputes the shortfall on each enabling; a price of 500 with 120 cash held shows 380. Without
 * a record or selected truck the labels stay unchanged.
 */
#include "game/menus/OutOfGoldMenu.h"

#include <string>

#include "game/menus/GarageRecord.h"

void OutOfGoldMenu::OnEnable() {
    playerData = GarageRecord::Record();
    const PlayerCar* car = GarageRecord::SelectedCar();
    if (!playerData || !car) return;
    if (requiredCoins) requiredCoins->text = std::to_string(car->UpgradePrice - playerData->PlayerCash);
    if (totalCoins) totalCoins->text = std::to_string(playerData->PlayerCash);
}
