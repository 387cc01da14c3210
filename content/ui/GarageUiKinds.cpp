/*
 * Ties the names that interface data uses for the garage controller, its popups and a small helper
 * component to their members; it keeps no state and runs as a step of RegisterGameUiKinds.
 */
#include "content/ui/GarageUiKinds.h"

#include "content/ui/UiRegistry.h"
#include "game/menus/ActiveWhileEnabled.h"
#include "game/menus/CarUnlockPopupMenu.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/OutOfCashMenu.h"
#include "game/menus/OutOfGoldMenu.h"
#include "game/menus/VehicleMenuManager.h"

namespace content::ui {

void RegisterGarageUiKinds() {
    using V = VehicleMenuManager;
    // Data reaches the operations as "VehicleMenuManager.loadNextCar" and the like. The key
    // "menuManger" follows the member's spelling, so data must write it the same way.
    UiRegistry::Kind<V>("VehicleMenuManager")
        .Field("GarageCars", &V::GarageCars)
        .Field("menuManger", &V::menuManger)
        .Field("target", &V::target)
        .Field("carLock", &V::carLock)
        .Field("speed", &V::speed)
        .Field("BuyButton", &V::BuyButton)
        .Field("UpgradeButton", &V::UpgradeButton)
        .Field("FullyUpgradedButton", &V::FullyUpgradedButton)
        .Field("BuyPrice", &V::BuyPrice)
        .Field("UpgradePrice", &V::UpgradePrice)
        .Field("SpeedBars", &V::SpeedBars)
        .Field("AccBars", &V::AccBars)
        .Field("CtrlBars", &V::CtrlBars)
        .Field("N2oBars", &V::N2oBars)
        .Field("rateUsMenu", &V::rateUsMenu)
        .Field("carName", &V::carName)
        .Operation("loadNextCar", &V::loadNextCar)
        .Operation("loadPreviousCar", &V::loadPreviousCar)
        .Operation("Unlock", &V::Unlock)
        .Operation("upgrade", &V::upgrade)
        .Operation("ShowRewardedAdd", &V::ShowRewardedAdd);
    // The popup kinds share field names such as "requiredCoins". They do not clash, because a
    // binding names the kind too: "OutOfCashMenu.requiredCoins" goes to the nearest OutOfCashMenu.
    UiRegistry::Kind<CarUnlockPopupMenu>("CarUnlockPopupMenu")
        .Field("requiredCoins", &CarUnlockPopupMenu::requiredCoins)
        .Field("isUpgrade", &CarUnlockPopupMenu::isUpgrade);
    UiRegistry::Kind<OutOfCashMenu>("OutOfCashMenu")
        .Field("totalCoins", &OutOfCashMenu::totalCoins)
        .Field("requiredCoins", &OutOfCashMenu::requiredCoins);
    UiRegistry::Kind<OutOfGoldMenu>("OutOfGoldMenu")
        .Field("totalCoins", &OutOfGoldMenu::totalCoins)
        .Field("requiredCoins", &OutOfGoldMenu::requiredCoins);
    // Given a list of "@Name" references, "objects" is set by one setter call per element found.
    UiRegistry::Kind<ActiveWhileEnabled>("ActiveWhileEnabled").Field("objects", &ActiveWhileEnabled::objects);
}

}  // namespace content::ui
