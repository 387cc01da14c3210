/*
 * Picks a promoted game and turns a press into a visit to its store page. Enabling the component
 * subscribes to the button and runs Setup, which draws an entry from PromoController's list and
 * keeps its bundleID. OnButtonClick opens the page for that id and schedules Setup again, so the
 * picture and the link change together.
 */
#include "game/menus/PromoButton.h"

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/menus/CosmeticRandom.h"
#include "game/menus/GarageRecord.h"
#include "game/menus/OutsideLinks.h"
#include "game/menus/PromoController.h"

std::string PromoButton::StorePage(const std::string& bundle) {
    return OutsideLinks::storeAddress + "store/apps/details?id=" + bundle;
}

void PromoButton::OnEnable() {
    // With no record loaded the button stays visible.
    if (PlayerDataSerializeable* record = GarageRecord::Record(); record && record->isRemoveAds) {
        gameObject().SetActive(false);
        return;
    }
    if (!button) button = engine::Ref<engine::Button>(gameObject().GetComponent<engine::Button>());
    // OnEnable can run again after the object is switched off and on; the flag prevents a second
    // subscription, which would open the page twice per press.
    if (button && !listening_) {
        listening_ = true;
        engine::Ref<PromoButton> self(this);
        button->onClick.Subscribe([self] {
            if (PromoButton* b = self.get()) b->OnButtonClick();
        });
    }
    Setup();
}

void PromoButton::Setup() {
    // the controller may wake after the buttons of its scene
    PromoController* promo = PromoController::instance.get();
    if (!promo) promo = engine::CurrentScene().FindObjectOfType<PromoController>(true);
    // Leaving here keeps the previous picture and bundleID, and avoids a draw from an empty range.
    if (!promo || promo->adsList.empty()) {
        engine::Debug::LogWarning("no promoted games for the promotion button");
        return;
    }
    const std::vector<AdsList>& games = promo->adsList;
    randomIndex = CosmeticRandom::Range(0, static_cast<int>(games.size()));
    if (RectangleIcon) {
        // Only games with a wide picture; with none at all the square icon of the first pick
        // shows rather than a search that never ends.
        std::vector<int> wide;
        for (size_t i = 0; i < games.size(); ++i)
            if (games[i].RectangleIcon) wide.push_back(static_cast<int>(i));
        // The draw picks a place in `wide`, which maps back to the full list: with wide = {1, 4},
        // drawing 1 gives randomIndex 4.
        if (!wide.empty()) randomIndex = wide[static_cast<size_t>(CosmeticRandom::Range(0, static_cast<int>(wide.size())))];
    }
    const AdsList& game = games[static_cast<size_t>(randomIndex)];
    bundleID = game.BundleId;
    if (auto* image = myIconImage.get()) image->sprite = RectangleIcon && game.RectangleIcon ? game.RectangleIcon : game.Icon;
}

void PromoButton::OnButtonClick() {
    engine::Application::OpenURL(StorePage(bundleID));
    Invoke(&PromoButton::Setup, kNextGameDelay);
}
