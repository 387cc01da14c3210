/*
 * Fills both labels on enabling, from the gold held and the price of the purchase that fell short.
 * isStoreBuy takes precedence over isCarBuy, so whoever opens the popup must set the flags before
 * it is enabled.
 */
#include "game/menus/OutOfCashMenu.h"

#include <string>

#include "game/core/ProcessStart.h"
#include "game/menus/GarageRecord.h"

namespace {
const bool registered = [] {
    ProcessStart::Register([] { OutOfCashMenu::exchangeGoldPrice = nullptr; });
    return true;
}();

// The gold price of what the shortfall is about: the selected truck, else the selected arena.
int priceInQuestion() {
    if (OutOfCashMenu::isCarBuy) {
        const PlayerCar* car = GarageRecord::SelectedCar();
        return car ? car->UnlockPrice : 0;
    }
    const PlayerEnvironment* arena = GarageRecord::SelectedArena();
    return arena ? arena->UnlockPrice : 0;
}
}  // namespace

void OutOfCashMenu::OnEnable() {
    (void)registered;
    playerData = GarageRecord::Record();
    if (!playerData) return;
    const int gold = playerData->PlayerGold;
    int required = 0;
    if (isStoreBuy) {
        required = (exchangeGoldPrice ? exchangeGoldPrice() : 0) - gold;
        // Used up here so that the next opening falls back to the truck or arena price.
        isStoreBuy = false;
    } else {
        // With a price of 500 and 120 gold held, the popup shows 380 missing.
        required = priceInQuestion() - gold;
    }
    if (totalCoins) totalCoins->text = std::to_string(gold);
    if (requiredCoins) requiredCoins->text = std::to_string(required);
}
