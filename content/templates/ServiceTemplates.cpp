#include "content/templates/ServiceTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "game/race/RaceHooks.h"
#include "game/results/ResultsServices.h"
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
}

}  // namespace content
