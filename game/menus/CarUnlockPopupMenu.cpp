/*
 * Refreshes the price label on each opening; with no valid selection the old text stays.
 */
#include "game/menus/CarUnlockPopupMenu.h"

#include <string>

#include "game/menus/GarageRecord.h"

void CarUnlockPopupMenu::OnEnable() {
    playerData = GarageRecord::Record();
    const PlayerCar* car = GarageRecord::SelectedCar();
    if (car && requiredCoins) requiredCoins->text = std::to_string(isUpgrade ? car->UpgradePrice : car->UnlockPrice);
}
