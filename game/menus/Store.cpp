/*
 * Runs the exchange of gold for cash in two steps: BuyCashFromGold checks the balance and picks
 * the popup, and OkayCashButton carries out the trade. Awake also lends the price to OutOfCashMenu
 * through a callback.
 */
#include "game/menus/Store.h"

#include "game/core/ProcessStart.h"
#include "game/menus/GarageRecord.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/OutOfCashMenu.h"

namespace {
const bool registered = [] {
    ProcessStart::Register([] { Store::instance.reset(); });
    return true;
}();
}  // namespace

void Store::Awake() {
    (void)registered;
    instance = engine::Ref<Store>(this);
    // The not-enough-gold popup shows how far the gold is from the exchange's price.
    OutOfCashMenu::exchangeGoldPrice = [] {
        // Looks the store up at each call instead of capturing it, so the price is 0 once the
        // instance is cleared.
        Store* store = instance.get();
        return store ? store->goldForPurchase : 0;
    };
}

void Store::OnDestroy() {
    // If another Store has taken over the instance, its price callback must survive this one's
    // end.
    if (instance.get() != this) return;
    instance.reset();
    OutOfCashMenu::exchangeGoldPrice = nullptr;
}

void Store::BuyCashFromGold() {
    PlayerDataSerializeable* record = GarageRecord::Record();
    MainMenuManager* menu = MainMenuManager::Instance.get();
    if (!record || !menu) return;
    if (record->PlayerGold < goldForPurchase) {
        // Set before the popup opens, so it is already in place when the popup shows.
        OutOfCashMenu::isStoreBuy = true;
        menu->showSubMenu(SubMenuNames::OUT_OF_CASH);
    } else {
        menu->showSubMenu(SubMenuNames::STORECONGRATSCASH);
    }
}

// Relies on BuyCashFromGold's check and does not repeat it. With the default price, 700 gold
// becomes 200 and 2500 cash is added; the save follows both changes.
void Store::OkayCashButton() {
    PlayerDataSerializeable* record = GarageRecord::Record();
    MainMenuManager* menu = MainMenuManager::Instance.get();
    if (!record || !menu) return;
    menu->AddCash(cashPurchased);
    record->PlayerGold -= goldForPurchase;
    GarageRecord::Save();
    menu->RefreshData();
}
