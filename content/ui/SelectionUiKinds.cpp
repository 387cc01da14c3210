/*
 * Fills the UI registry with a table of names for the selection screens, so that interface data
 * can add these components, set their members and call their methods by text. Each helper names a
 * kind and chains fields and operations onto the builder that Kind returns; the type of the member
 * pointer decides at compile time how a JSON value is converted. Promoted games are the exception:
 * their list has its own parser, which checks each entry before the component is touched.
 * Registration only stores functions, so no component or scene has to exist yet, but it must
 * happen before a screen naming these kinds is built.
 */
#include "content/ui/SelectionUiKinds.h"

#include "content/ui/UiRegistry.h"
#include "game/hud/OnScreenControls.h"
#include "game/lobby/MultiLobbyPanel.h"
#include "game/menus/EnviornmentSelectionMenu.h"
#include "game/menus/EnvironmentLockController.h"
#include "game/menus/EnvironmentPopupManager.h"
#include "game/menus/LevelSelectionMenuManager.h"
#include "game/menus/LevelUpMenuManager.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/ModeInfoController.h"
#include "game/menus/ModeSelectionMenu.h"
#include "game/menus/OutOfCashMenu.h"
#include "game/menus/PromoButton.h"
#include "game/menus/PromoController.h"
#include "game/menus/RateUIMenuManager.h"
#include "game/menus/SettingMenuManger.h"
#include "game/menus/Store.h"
#include "game/race/LevelUIController.h"

namespace content::ui {

namespace {

using json = nlohmann::json;

// Operations registered by method pointer take their argument type from the method's signature, so
// changing a parameter type here also changes which JSON values the buttons may pass.
void registerModes() {
    using M = ModeSelectionMenu;
    // The strings are the keys that interface data uses. Renaming one breaks the data that
    // mentions it, while a C++ member can be renamed freely as long as its string stays.
    UiRegistry::Kind<M>("ModeSelectionMenu")
        .Field("multiLobbyPanel", &M::multiLobbyPanel)
        .Field("infoController", &M::infoController)
        .Field("RankToUnlockLastStandingMode", &M::RankToUnlockLastStandingMode)
        .Field("RankToUnlockLastTimeTrial", &M::RankToUnlockLastTimeTrial)
        .Field("lastManLockedUI", &M::lastManLockedUI)
        .Field("timeTrialLockedUI", &M::timeTrialLockedUI)
        .Field("lastManRankText", &M::lastManRankText)
        .Field("timeTrialTimeTrialText", &M::timeTrialTimeTrialText)
        .Operation("SelectMode", &M::SelectMode)
        .Operation("CallBackId", &M::CallBackId)
        .Operation("showAd", &M::showAd);
    UiRegistry::Kind<ModeInfoController>("ModeInfoController")
        .Field("requiredRank", &ModeInfoController::requiredRank)
        .Field("currentRank", &ModeInfoController::currentRank);
    UiRegistry::Kind<MultiLobbyPanel>("MultiLobbyPanel").Operation("showNameMenu", &MultiLobbyPanel::showNameMenu);
}

void registerArenas() {
    using E = EnviornmentSelectionMenu;
    // Keys are matched letter for letter, so the data has to use the same spellings as these
    // strings, "SelectEnviornMent" and "menuManger" included.
    UiRegistry::Kind<E>("EnviornmentSelectionMenu")
        .Field("menuManger", &E::menuManger)
        .Field("multiLobbyPanel", &E::multiLobbyPanel)
        .Operation("SelectEnviornMent", &E::SelectEnviornMent)
        .Operation("UnlockEnviornment", &E::UnlockEnviornment);
    using L = EnvironmentLockController;
    UiRegistry::Kind<L>("EnvironmentLockController")
        .Field("EnvironmentId", &L::EnvironmentId)
        .Field("lockOverLay", &L::lockOverLay)
        .Field("bestTime", &L::bestTime)
        .Field("BestTimeValue", &L::BestTimeValue)
        .Field("priceText", &L::priceText)
        .Field("comingSoon", &L::comingSoon)
        .Field("cardButton", &L::cardButton);
    // requiredCoins appears here and on OutOfCashMenu without a clash, because each kind keeps its
    // own map of fields.
    UiRegistry::Kind<EnvironmentPopupManager>("EnvironmentPopupManager")
        .Field("requiredCoins", &EnvironmentPopupManager::requiredCoins);
    UiRegistry::Kind<OutOfCashMenu>("OutOfCashMenu")
        .Field("totalCoins", &OutOfCashMenu::totalCoins)
        .Field("requiredCoins", &OutOfCashMenu::requiredCoins);
}

void registerLevels() {
    using L = LevelSelectionMenuManager;
    // onLevelClick goes through a lambda that turns the JSON argument into an int. An argument of
    // 3 calls onLevelClick(3); a missing one, or the text "3", is not a number and becomes 0.
    UiRegistry::Kind<L>("LevelSelectionMenuManager")
        .Field("menuManger", &L::menuManger)
        .Field("multiLobbyPanel", &L::multiLobbyPanel)
        .Field("levelsList", &L::levelsList)
        .Operation("onLevelClick", [](L& ladder, const json& level) { ladder.onLevelClick(UiRegistry::argument<int>(level)); })
        .Operation("UnlockLevelButtonClik", &L::UnlockLevelButtonClik);
    using B = LevelUIController;
    UiRegistry::Kind<B>("LevelUIController")
        .Field("levelID", &B::levelID)
        .Field("currentImage", &B::currentImage)
        .Field("freeLockedImage", &B::freeLockedImage)
        .Field("lockImage", &B::lockImage)
        .Field("levelButton", &B::levelButton)
        .Field("levelNoText", &B::levelNoText);
}

void registerPopups() {
    using S = SettingMenuManger;
    // toggleSound is a field and ToggleSound an operation. They differ in case and also live in
    // separate maps, so data setting one cannot reach the other.
    UiRegistry::Kind<S>("SettingMenuManger")
        .Field("Tilt", &S::Tilt)
        .Field("Steering", &S::Steering)
        .Field("buttons", &S::buttons)
        .Field("TiltSprite", &S::TiltSprite)
        .Field("SteeringSprite", &S::SteeringSprite)
        .Field("buttonsSprite", &S::buttonsSprite)
        .Field("toggleSound", &S::toggleSound)
        .Field("toggleQuality", &S::toggleQuality)
        .Field("qualityDialog", &S::qualityDialog)
        .Operation("ChangeController", &S::ChangeController)
        .Operation("ToggleSound", &S::ToggleSound)
        .Operation("ToggleQuality", &S::ToggleQuality);
    using R = RateUIMenuManager;
    UiRegistry::Kind<R>("RateUIMenuManager")
        .Field("UI1", &R::UI1)
        .Field("UI2", &R::UI2)
        .Operation("enjoyingGame", &R::enjoyingGame)
        .Operation("closeRateUs", &R::closeRateUs)
        .Operation("RateUSURL", &R::RateUSURL)
        .Operation("NeverShoRateUS", &R::NeverShoRateUS);
    UiRegistry::Kind<LevelUpMenuManager>("LevelUpMenuManager")
        .Field("Reward", &LevelUpMenuManager::Reward)
        .Field("requiredCoins", &LevelUpMenuManager::requiredCoins)
        .Field("rankText", &LevelUpMenuManager::rankText)
        .Operation("giveReward", &LevelUpMenuManager::giveReward);
    UiRegistry::Kind<Store>("Store")
        .Field("goldForPurchase", &Store::goldForPurchase)
        .Field("cashPurchased", &Store::cashPurchased)
        .Operation("BuyCashFromGold", &Store::BuyCashFromGold)
        .Operation("OkayCashButton", &Store::OkayCashButton);
}

// A promoted game: {"Name": ..., "Icon": picture, "RectangleIcon": picture (may be left out),
// "BundleId": ...}.
std::string readGame(const json& entry, AdsList& game) {
    // An empty result means success. The game is filled in step by step, so after an error it may
    // be half set and the caller has to drop it.
    if (!entry.is_object()) return "a promoted game is {\"Name\", \"Icon\", \"RectangleIcon\", \"BundleId\"}";
    // Unknown keys are refused, so a misspelling such as "Rectangleicon" is reported instead of
    // passing as a picture left out.
    for (const auto& [key, value] : entry.items())
        if (key != "Name" && key != "Icon" && key != "RectangleIcon" && key != "BundleId") return "unknown key \"" + key + "\"";
    // The name is read first because the later messages start with it. A missing name is accepted
    // as empty text.
    game.Name = entry.value("Name", "");
    game.BundleId = entry.value("BundleId", "");
    // The bundle id has no fallback: an entry with it missing or empty is refused.
    if (game.BundleId.empty()) return game.Name + " has no BundleId";
    // Loads one picture into out. An absent key is no error and leaves out null, which lets the
    // caller decide whether that picture is required.
    auto picture = [](const json& e, const char* key, std::shared_ptr<engine::Sprite>& out) -> std::string {
        if (!e.contains(key)) return "";
        // A value that is not text skips the load and leaves out null, so it ends in the same
        // error as an unknown picture: "Icon": 5 gives "no picture named 5".
        if (e[key].is_string()) out = engine::Resources::Load<engine::Sprite>(e[key].get<std::string>());
        return out ? "" : std::string("no picture named ") + e[key].dump();
    };
    if (std::string error = picture(entry, "Icon", game.Icon); !error.empty()) return error;
    // Reached with a null icon only when the key is absent, since a failed load has already
    // returned above.
    if (!game.Icon) return game.Name + " has no Icon";
    return picture(entry, "RectangleIcon", game.RectangleIcon);
}

void registerPromotion() {
    // adsList is a Property because its items are structs, which the registry's generic field
    // conversion does not accept and would reject at compile time.
    UiRegistry::Kind<PromoController>("PromoController")
        .Property("adsList", [](PromoController& promo, const UiRegistry::Input& in) -> std::string {
            // An empty list counts as an error too, so data cannot use this property to clear the
            // promotions.
            if (!in.value.is_array() || in.value.empty()) return "expects a list of promoted games";
            // The games are gathered in a local list and moved over at the end. If the third entry
            // of five is bad, the component keeps the list it had.
            std::vector<AdsList> games;
            for (const auto& entry : in.value) {
                AdsList game;
                if (std::string error = readGame(entry, game); !error.empty()) return error;
                games.push_back(std::move(game));
            }
            promo.adsList = std::move(games);
            return "";
        });
    UiRegistry::Kind<PromoButton>("PromoButton")
        .Field("myIconImage", &PromoButton::myIconImage)
        .Field("button", &PromoButton::button)
        .Field("RectangleIcon", &PromoButton::RectangleIcon);
}

// The on-screen driving controls the steering setting chooses between.
void registerDriving() {
    using O = OnScreenControls;
    UiRegistry::Kind<O>("OnScreenControls")
        .Field("gasButton", &O::gasButton)
        .Field("brakeButton", &O::brakeButton)
        .Field("leftButton", &O::leftButton)
        .Field("rightButton", &O::rightButton)
        .Field("steerButtons", &O::steerButtons)
        .Field("steeringWheel", &O::steeringWheel)
        .Field("wheelKnob", &O::wheelKnob)
        .Field("tiltSign", &O::tiltSign)
        .Field("wheelReturnSpeed", &O::wheelReturnSpeed);
}

}  // namespace

// The helpers do not depend on each other, so their order is free. Kind starts each entry afresh,
// so a second call drops whatever Extend added to these kinds in between.
void RegisterSelectionUiKinds() {
    registerDriving();
    registerModes();
    registerArenas();
    registerLevels();
    registerPopups();
    registerPromotion();
}

}  // namespace content::ui
