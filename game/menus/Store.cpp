#include "game/menus/Store.h"

#include "game/core/ProcessStart.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MenuSave.h"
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
}

void Store::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void Store::BuyCashFromGold() {
    PlayerDataSerializeable* record = MenuSave::Record();
    MainMenuManager* menu = MainMenuManager::Instance.get();
    if (!record || !menu) return;
    if (record->PlayerGold < goldForPurchase) {
        OutOfCashMenu::isStoreBuy = true;
        menu->showSubMenu(SubMenuNames::OUT_OF_CASH);
    } else {
        menu->showSubMenu(SubMenuNames::STORECONGRATSCASH);
    }
}

void Store::OkayCashButton() {
    PlayerDataSerializeable* record = MenuSave::Record();
    MainMenuManager* menu = MainMenuManager::Instance.get();
    if (!record || !menu) return;
    menu->AddCash(cashPurchased);
    record->PlayerGold -= goldForPurchase;
    MenuSave::Save();
    menu->RefreshData();
}
