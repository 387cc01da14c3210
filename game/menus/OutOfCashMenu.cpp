#include "game/menus/OutOfCashMenu.h"

#include <string>

#include "game/menus/MenuSave.h"
#include "game/menus/Store.h"

namespace {
// The price of what the shortfall is about: the selected truck or the selected arena.
int priceInQuestion(const PlayerDataSerializeable& record) {
    if (OutOfCashMenu::isCarBuy) {
        auto i = static_cast<size_t>(record.CurrentSelectedVehicle - 1);
        return record.CurrentSelectedVehicle >= 1 && i < record.CarsList.size() ? record.CarsList[i].UnlockPrice : 0;
    }
    auto i = static_cast<size_t>(record.CurrentEnvironment - 1);
    return record.CurrentEnvironment >= 1 && i < record.envioronmentList.size() ? record.envioronmentList[i].UnlockPrice : 0;
}
}  // namespace

void OutOfCashMenu::OnEnable() {
    playerData = MenuSave::Record();
    if (!playerData) return;
    const int gold = playerData->PlayerGold;
    if (isStoreBuy) {
        Store* store = Store::instance.get();
        if (totalCoins) totalCoins->text = std::to_string(gold);
        if (requiredCoins) requiredCoins->text = std::to_string((store ? store->goldForPurchase : 0) - gold);
        isStoreBuy = false;
        return;
    }
    if (requiredCoins) requiredCoins->text = std::to_string(priceInQuestion(*playerData) - gold);
    if (totalCoins) totalCoins->text = std::to_string(gold);
}
