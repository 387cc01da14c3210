/*
 * Chooses between two advert networks and turns rewarded videos into menu actions. Interstitials
 * go through ShowInterstitialByTurn, where the shared count picks whose turn it is and the other
 * network serves as fallback. A rewarded video is shown by the second network and comes back
 * through HandleShowResult, where the static reward flags decide which AdsHooks call follows.
 * Start settles the test mode before it initializes the second network.
 */
#include "game/services/AdsManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/ProcessStart.h"
#include "game/progress/PlayerDataController.h"
#include "game/services/AdsHooks.h"
#include "game/services/FirstNetworkAds.h"

namespace {

const bool registered = [] {
    ProcessStart::Register([] { AdsManager::ResetStatics(); });
    return true;
}();

FirstNetworkAds* Wrapper() { return FirstNetworkAds::instance.get(); }

bool FirstInterstitialLoaded() {
    FirstNetworkAds* wrapper = Wrapper();
    return wrapper && wrapper->IsInterstitialAvailable();
}

// Device identifiers compared as the platform does, ignoring case letter by letter.
bool SameDevice(const std::string& a, const std::string& b) {
    // Sizes are compared first because this form of std::equal reads b for as long as a lasts. The
    // unsigned char casts matter because tolower is undefined for negative values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void AdsManager::ResetStatics() {
    Zone_ID = "rewardedVideo";
    count = 2;
    instance = {};
    isAddNitros = false;
    isRevive = false;
    removeAds = false;
    isUnLockLevel = false;
}

void AdsManager::Awake() { instance = engine::Ref<AdsManager>(this); }

void AdsManager::Start() {
    PlayerDataController* save = PlayerDataController::Instance.get();
    removeAds = save && save->playerData.isRemoveAds;
    engine::Debug::Log(std::string("removeAds = ") + (removeAds ? "True" : "False"));
    RemoveBanner();
    engine::DontDestroyOnLoad(&gameObject());
    // Has to come before Initialize, which takes testMode as an argument. The isInitialized test
    // below keeps a later manager from initializing the network again.
    checkIsTestIds();
    if (ads::SecondNetwork::isSupported() && !ads::SecondNetwork::isInitialized())
        ads::SecondNetwork::Initialize(androidGameId, testMode);
}

void AdsManager::RemoveBanner() {
    if (FirstNetworkAds* wrapper = Wrapper()) wrapper->HideBanner();
}

void AdsManager::RequestBanner() { ShowBanner(); }

void AdsManager::ShowBanner() {
    if (adsOff()) return;
    if (FirstNetworkAds* wrapper = Wrapper()) wrapper->ShowBanner();
}

void AdsManager::RequestInterstitial() {
    if (adsOff()) return;
    if (FirstNetworkAds* wrapper = Wrapper(); wrapper && !wrapper->IsInterstitialAvailable()) wrapper->RequestInterstitial();
}

bool AdsManager::isGamePlayAdReadyToShow() {
    if (adsOff()) return false;
    // Follows the same turn as ShowInterstitialByTurn: on an even count either network will do, on
    // an odd one only the first network's interstitial counts as ready. The menu check below
    // ignores the turn.
    if (count % 2 == 0 && ads::SecondNetwork::IsReady()) return true;
    return FirstInterstitialLoaded();
}

bool AdsManager::isMenuAdReadyToShow() {
    if (adsOff()) return false;
    return ads::SecondNetwork::IsReady() || FirstInterstitialLoaded();
}

void AdsManager::ShowInterstitialByTurn() {
    // With count at 2 and the second network ready, that network shows and count becomes 3; the
    // next call tries the first network and makes it 4. The count moves on even when the other
    // network had to step in.
    if (count % 2 != 0 || !ads::SecondNetwork::IsReady())
        showFirstNetwork();
    else
        ads::SecondNetwork::Show();
    ++count;
}

void AdsManager::showMenuInterstial() {
    if (adsOff()) return;
    ShowInterstitialByTurn();
}

void AdsManager::ShowPlacementAd() {
    if (adsOff()) return;
    ShowInterstitialByTurn();
    RemoveBanner();
}

void AdsManager::showFirstNetwork() {
    if (adsOff()) return;
    if (FirstInterstitialLoaded())
        Wrapper()->ShowInterstitial();
    else
        ads::SecondNetwork::Show();
}

void AdsManager::ShowRewardedAdd() {
    if (!ads::SecondNetwork::IsReady(Zone_ID)) {
        AdsHooks::OpenPopup(AdsHooks::Popup::NoVideo);
        return;
    }
    ads::SecondNetwork::ShowOptions options;
    // The result arrives through a callback, so it holds a Ref and is dropped if the manager has
    // gone by then.
    options.resultCallback = [self = engine::Ref<AdsManager>(this)](ads::SecondNetwork::ShowResult result) {
        if (AdsManager* manager = self.get()) manager->HandleShowResult(result);
    };
    ads::SecondNetwork::Show(Zone_ID, std::move(options));
}

void AdsManager::HandleShowResult(ads::SecondNetwork::ShowResult result) {
    switch (result) {
        case ads::SecondNetwork::ShowResult::Failed: engine::Debug::LogError("Video failed to show."); return;
        case ads::SecondNetwork::ShowResult::Skipped: engine::Debug::LogWarning("Video was skipped."); return;
        case ads::SecondNetwork::ShowResult::Finished: break;
    }
    // Unlocking a level takes precedence over the other two flags. Otherwise the popup opens
    // unless isRevive is set without isAddNitros, in which case nothing is opened here.
    if (isUnLockLevel)
        AdsHooks::UnlockLevel();
    else if (isAddNitros || !isRevive)
        AdsHooks::OpenPopup(AdsHooks::Popup::Congrats);
}

bool AdsManager::isAdReady() { return ads::SecondNetwork::IsReady(Zone_ID); }

void AdsManager::firstNetworkRewardedAdCallBack(bool isSucces) {
    if (!isSucces || isAddNitros || isRevive) return;
    AdsHooks::OpenPopup(AdsHooks::Popup::Congrats);
}

void AdsManager::checkIsTestIds() {
    const std::string id = engine::Application::deviceUniqueIdentifier();
    engine::Debug::Log("Device id" + id);
    for (const std::string& entry : deviceIDSlist) {
        if (!SameDevice(entry, id)) continue;
        DisabelAds();
        return;
    }
}

void AdsManager::DisabelAds() {
    // A listed device is switched to test mode: this flag is the one Start passes to Initialize,
    // and the first network's wrapper has its own.
    testMode = true;
    if (FirstNetworkAds* wrapper = Wrapper()) wrapper->testMode = true;
}
