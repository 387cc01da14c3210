/*
 * Registers the reward, advert and pause components, using lambdas where one button press has to
 * do more than call a single method. Those lambdas also prepare shared state, such as the advert
 * manager's static flags, before passing control on.
 */
#include "content/ui/ServiceUiKinds.h"

#include "content/scenes/PauseControl.h"
#include "content/ui/UiRegistry.h"
#include "game/menus/CongratsPopup.h"
#include "game/menus/MainMenuManager.h"
#include "game/results/PauseMenuManager.h"
#include "game/services/AdsManager.h"

namespace content::ui {

void RegisterServiceUiKinds() {
    using json = nlohmann::json;
    UiRegistry::Kind<CongratsPopup>("CongratsPopup")
        .Field("Reward", &CongratsPopup::Reward)
        .Field("NitosReward", &CongratsPopup::NitosReward)
        .Field("requiredCoins", &CongratsPopup::requiredCoins)
        .Field("sprites", &CongratsPopup::sprites)
        .Operation("giveReward", &CongratsPopup::giveReward)
        // the collect button pays and closes the popup
        .Operation("giveRewardAndClose", [](CongratsPopup& popup, const json&) {
            // The reward is given before the menu is looked up, so it is paid even when there is
            // no main menu to close the popup.
            popup.giveReward();
            if (MainMenuManager* menu = MainMenuManager::Instance.get()) menu->CloseSubMenu();
        });
    // A video that pays gold, asked for as the garage's advert button does: neither nitro nor a
    // level is pending.
    UiRegistry::Kind<AdsManager>("AdsManager").Operation("ShowRewardedAddForGold", [](AdsManager& manager, const json&) {
        // Both flags are static and keep their values from an earlier request, so they are cleared
        // before the advert is asked for.
        AdsManager::isAddNitros = false;
        AdsManager::isUnLockLevel = false;
        manager.ShowRewardedAdd();
    });
    UiRegistry::Kind<PauseMenuManager>("PauseMenuManager")
        .Operation("Resume", &PauseMenuManager::Resume)
        .Operation("Continue", &PauseMenuManager::Continue)
        .Operation("Retry", &PauseMenuManager::Retry);
    // Only opening is offered here; resuming and retrying are operations of PauseMenuManager.
    UiRegistry::Kind<PauseControl>("PauseControl")
        .Field("panel", &PauseControl::panel)
        .Field("retryButton", &PauseControl::retryButton)
        .Field("leaveButton", &PauseControl::leaveButton)
        .Operation("Open", &PauseControl::Open);
}

}  // namespace content::ui
