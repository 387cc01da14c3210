#include "content/templates/ServiceTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Debug.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/LevelSelectionMenuManager.h"
#include "game/menus/MenuServices.h"
#include "game/race/RaceHooks.h"
#include "game/results/ResultsServices.h"
#include "game/services/AdsHooks.h"
#include "game/services/AdsManager.h"
#include "game/services/FirstNetworkAds.h"
#include "game/services/SocialManager.h"
#include "kits/ads/AdSettings.h"

namespace content {

namespace {

// The advert networks' identifiers of this game (settings of the networks' accounts).
constexpr const char* kSecondNetworkGameId = "gravelmaw-desktop-2741";
constexpr const char* kBannerUnit = "gravelmaw/banner/top";
constexpr const char* kInterstitialUnit = "gravelmaw/interstitial/between-screens";
constexpr const char* kVideoUnit = "gravelmaw/rewarded/coins";

AdsManager* Manager() { return AdsManager::instance.get(); }

// The menus and the advert manager call each other through their hook tables: the menu makes
// the manager once and asks it for banners and the nitro video; the manager opens the menu's
// reward and no-video popups.
void WireMenuHooks() {
    MenuServices::advertManagerExists = [] { return Manager() != nullptr; };
    MenuServices::removeBanner = [] {
        if (AdsManager* m = Manager()) m->RemoveBanner();
    };
    MenuServices::showRewardedAdForNitros = [] {
        AdsManager::isAddNitros = true;
        AdsManager::isUnLockLevel = false;
        if (AdsManager* m = Manager()) m->ShowRewardedAdd();
    };
    MenuServices::requestBanner = [] {
        if (AdsManager* m = Manager()) m->RequestBanner();
    };
    MenuServices::isRewardedVideoReady = [] { return Manager() && Manager()->isAdReady(); };
    MenuServices::isMenuAdReady = [] { return Manager() && Manager()->isMenuAdReadyToShow(); };
    MenuServices::showMenuInterstitial = [] {
        if (AdsManager* m = Manager()) m->showMenuInterstial();
    };
    // the level ladder's video: a level unlock, neither a revive nor nitro
    MenuServices::showRewardedAdForLevelUnlock = [] {
        AdsManager::isUnLockLevel = true;
        AdsManager::isRevive = false;
        AdsManager::isAddNitros = false;
        if (AdsManager* m = Manager()) m->ShowRewardedAdd();
    };
    AdsHooks::unlockLevel = [] {
        if (LevelSelectionMenuManager* ladder = LevelSelectionMenuManager::Instance.get()) ladder->UnlockLevel();
    };
    MenuServices::showLeaderBoard = [] {
        if (SocialManager* s = SocialManager::instance.get()) s->OnShowLeaderBoard();
    };
    AdsHooks::openPopup = [](AdsHooks::Popup popup) {
        MainMenuManager* menu = MainMenuManager::Instance.get();
        if (!menu) {
            engine::Debug::LogWarning("No menu to open the advert's popup");
            return;
        }
        menu->showSubMenu(popup == AdsHooks::Popup::Congrats ? SubMenuNames::CONGRATS_POPUP : SubMenuNames::NO_VIDEO_POPUP);
    };
}

}  // namespace

void RegisterServiceTemplates() {
    engine::Prefabs::Register(kAdvertManagerTemplate, [](engine::GameObject& root) {
        const ads::AdSettings& settings = ads::AdSettings::current();
        // the manager first: its first frame checks for a test device before the wrapper's
        // first frame asks for a banner and an interstitial
        auto* manager = root.AddComponent<AdsManager>();
        manager->androidGameId = kSecondNetworkGameId;
        manager->deviceIDSlist = settings.testDevices;
        auto* wrapper = root.AddComponent<FirstNetworkAds>();
        wrapper->androidBanner = kBannerUnit;
        wrapper->androidInterstitial = kInterstitialUnit;
        wrapper->androidVideoAd = kVideoUnit;
        if (!settings.testDevices.empty()) wrapper->testDevice = settings.testDevices.front();
        root.AddComponent<SocialManager>();
    });
}

void WireServiceHooks() {
    ResultsServices::removeBanner = [] {
        if (AdsManager* m = Manager()) m->RemoveBanner();
    };
    ResultsServices::isGamePlayAdReadyToShow = [] { return Manager() && Manager()->isGamePlayAdReadyToShow(); };
    ResultsServices::showPlacementAd = [] {
        if (AdsManager* m = Manager()) m->ShowPlacementAd();
    };
    RaceHooks::isRewardedAdReady = [] { return Manager() && Manager()->isAdReady(); };
    RaceHooks::requestBanner = [] {
        if (AdsManager* m = Manager()) m->RequestBanner();
    };
    RaceHooks::requestInterstitial = [] {
        if (AdsManager* m = Manager()) m->RequestInterstitial();
    };
    WireMenuHooks();
}

}  // namespace content
