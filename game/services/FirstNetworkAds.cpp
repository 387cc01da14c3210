/*
 * Keeps one banner, one interstitial and a handle on the shared rewarded video, and logs their
 * events. Each request gets the advert object, subscribes through Listen and only then loads, so
 * an answer that comes at once is still heard. Start asks for the banner and the interstitial; the
 * video stays null until RequestVideoAd, and the show, hide and availability methods accept a null
 * pointer. A reward is the one event that goes further: it is handed to AdsManager.
 */
#include "game/services/FirstNetworkAds.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/AdsManager.h"

namespace {

using engine::Debug;

// Subscribes the wrapper's handlers to an advert object's common events. The handlers hold the
// wrapper by a weak handle: an advert still on screen never calls a wrapper that is gone.
template <class Loaded, class Failed, class Opened, class Closed, class Left>
void Listen(ads::AdEvents& events, FirstNetworkAds* owner, Loaded loaded, Failed failed, Opened opened, Closed closed,
            Left left) {
    engine::Ref<FirstNetworkAds> self(owner);
    // Turns a member function without arguments into a listener, which looks the wrapper up at
    // each event and does nothing when the handle is empty.
    auto call = [self](auto handler) {
        return [self, handler] {
            if (FirstNetworkAds* w = self.get()) (w->*handler)();
        };
    };
    // The owner goes in beside each handler so that UnsubscribeOwner can find these listeners
    // later, in OnDestroy and RequestVideoAd.
    events.loaded.Subscribe(call(loaded), owner);
    events.failedToLoad.Subscribe(
        [self, failed](const std::string& message) {
            if (FirstNetworkAds* w = self.get()) (w->*failed)(message);
        },
        owner);
    events.opening.Subscribe(call(opened), owner);
    events.closed.Subscribe(call(closed), owner);
    events.leftApplication.Subscribe(call(left), owner);
}

}  // namespace

void FirstNetworkAds::Awake() {
    instance = engine::Ref<FirstNetworkAds>(this);
    engine::DontDestroyOnLoad(&gameObject());
}

void FirstNetworkAds::Start() {
    // In test mode nothing is requested here, so both pointers stay null unless another caller
    // makes the request.
    if (testMode) return;
    RequestBanner();
    RequestInterstitial();
}

void FirstNetworkAds::OnDestroy() {
    // an advert on screen, and the shared video, may outlive this wrapper: they stop calling it
    if (rewardBasedVideo) {
        rewardBasedVideo->events.UnsubscribeOwner(this);
        rewardBasedVideo->rewarded.UnsubscribeOwner(this);
    }
    // Only the latest interstitial is held. One shown earlier was replaced by the request in
    // ShowInterstitial; its listeners fall silent through the empty handle instead.
    if (interstitial) interstitial->events.UnsubscribeOwner(this);
    if (bannerView) {
        // The listeners go first, so an event raised while the banner is destroyed does not come
        // back to this wrapper.
        bannerView->events.UnsubscribeOwner(this);
        bannerView->Destroy();
    }
}

void FirstNetworkAds::RequestBanner() {
    // The old banner is destroyed before its pointer is overwritten, since afterwards nothing here
    // could reach it.
    if (bannerView) bannerView->Destroy();
    bannerView = ads::BannerAd::Create(androidBanner, ads::AdSize::Standard, ads::AdPosition::Top);
    Listen(bannerView->events, this, &FirstNetworkAds::HandleAdLoaded, &FirstNetworkAds::HandleAdFailedToLoad,
           &FirstNetworkAds::HandleAdOpened, &FirstNetworkAds::HandleAdClosed, &FirstNetworkAds::HandleAdLeftApplication);
    bannerView->LoadAd(ads::AdRequest());
}

void FirstNetworkAds::RequestInterstitial() {
    interstitial = ads::InterstitialAd::Create(androidInterstitial);
    Listen(interstitial->events, this, &FirstNetworkAds::HandleInterstitialLoaded,
           &FirstNetworkAds::HandleInterstitialFailedToLoad, &FirstNetworkAds::HandleInterstitialOpened,
           &FirstNetworkAds::HandleInterstitialClosed, &FirstNetworkAds::HandleInterstitialLeftApplication);
    interstitial->LoadAd(ads::AdRequest());
}

void FirstNetworkAds::RequestVideoAd() {
    rewardBasedVideo = ads::RewardedVideoAd::Instance();
    // listening again on every request would print each event once more per request
    rewardBasedVideo->events.UnsubscribeOwner(this);
    rewardBasedVideo->rewarded.UnsubscribeOwner(this);
    Listen(rewardBasedVideo->events, this, &FirstNetworkAds::HandleVideoAdLoaded, &FirstNetworkAds::HandleVideoAdFailedToLoad,
           &FirstNetworkAds::HandleVideoAdOpened, &FirstNetworkAds::HandleVideoAdClosed,
           &FirstNetworkAds::HandleVideoAdApplication);
    rewardBasedVideo->rewarded.Subscribe(
        [self = engine::Ref<FirstNetworkAds>(this)](const ads::Reward& reward) {
            if (FirstNetworkAds* w = self.get()) w->HandleRewardBasedVideoRewarded(reward);
        },
        this);
    ads::AdRequest request;
    if (!testDevice.empty()) request.AddTestDevice(testDevice);
    // The advert unit is named at the load, not at creation as for the other two kinds, because
    // the video object is shared.
    rewardBasedVideo->LoadAd(request, androidVideoAd);
}

bool FirstNetworkAds::IsInterstitialAvailable() { return interstitial && interstitial->IsLoaded(); }

bool FirstNetworkAds::IsVideoAvailable() { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

void FirstNetworkAds::ShowInterstitial() {
    if (IsInterstitialAvailable())
        interstitial->Show();
    else
        Debug::Log("Interstitial is not ready yet.");
    // Asked for in both cases: after a show it loads the next advert, and when nothing was ready
    // it replaces the pending or failed one with a new try.
    RequestInterstitial();
}

// Does not check that a video has loaded; IsVideoAvailable answers that. Unlike ShowInterstitial,
// it requests no follow-up: the next load waits for a call of RequestVideoAd.
void FirstNetworkAds::showVideoAd() {
    if (rewardBasedVideo) rewardBasedVideo->Show();
}

void FirstNetworkAds::ShowBanner() {
    Debug::Log("Show Banner");
    if (bannerView) bannerView->Show();
}

void FirstNetworkAds::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void FirstNetworkAds::HandleAdLoaded() { Debug::Log("HandleAdLoaded event received."); }
void FirstNetworkAds::HandleAdFailedToLoad(const std::string& message) {
    Debug::Log("HandleFailedToReceiveAd event received with message: " + message);
}
void FirstNetworkAds::HandleAdOpened() { Debug::Log("HandleAdOpened event received"); }
void FirstNetworkAds::HandleAdClosed() { Debug::Log("HandleAdClosed event received"); }
void FirstNetworkAds::HandleAdLeftApplication() { Debug::Log("HandleAdLeftApplication event received"); }

void FirstNetworkAds::HandleInterstitialLoaded() { Debug::Log("HandleInterstitialLoaded event received."); }
void FirstNetworkAds::HandleInterstitialFailedToLoad(const std::string& message) {
    Debug::Log("HandleInterstitialFailedToLoad event received with message: " + message);
}
void FirstNetworkAds::HandleInterstitialOpened() { Debug::Log("HandleInterstitialOpened event received"); }
void FirstNetworkAds::HandleInterstitialClosed() { Debug::Log("HandleInterstitialClosed event received"); }
void FirstNetworkAds::HandleInterstitialLeftApplication() { Debug::Log("HandleInterstitialLeftApplication event received"); }

void FirstNetworkAds::HandleVideoAdLoaded() { Debug::Log("HandleVideoAdLoaded event received."); }
void FirstNetworkAds::HandleVideoAdFailedToLoad(const std::string& message) {
    Debug::Log("HandleVideoAdFailedToLoad event received with message: " + message);
}
void FirstNetworkAds::HandleVideoAdOpened() { Debug::Log("HandleVideoAdOpened event received"); }
void FirstNetworkAds::HandleVideoAdClosed() { Debug::Log("HandleVideoAdClosed event received"); }
void FirstNetworkAds::HandleVideoAdApplication() { Debug::Log("HandleVideoAdApplication event received"); }

// The reward's contents are ignored and the manager gets only true. With no manager alive, the
// event is just logged.
void FirstNetworkAds::HandleRewardBasedVideoRewarded(const ads::Reward&) {
    Debug::Log("User rewarded with: ");
    if (AdsManager* manager = AdsManager::instance.get()) manager->firstNetworkRewardedAdCallBack(true);
}
