#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/ads/BannerAd.h"
#include "kits/ads/InterstitialAd.h"
#include "kits/ads/RewardedVideoAd.h"

// The first advert network's banner, interstitial and rewarded video for the advert manager,
// with a log line for each of their events. On the advert manager's object; kept across scenes.
class FirstNetworkAds : public engine::Component {
public:
    std::shared_ptr<ads::BannerAd> bannerView;
    std::shared_ptr<ads::InterstitialAd> interstitial;
    std::shared_ptr<ads::RewardedVideoAd> rewardBasedVideo;
    std::string androidBanner, androidInterstitial, androidVideoAd;
    static inline engine::Ref<FirstNetworkAds> instance;
    bool testMode = false;
    // The device named in rewarded-video requests as a test device (none when empty).
    std::string testDevice;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RequestBanner();
    void RequestInterstitial();
    void RequestVideoAd();
    bool IsInterstitialAvailable();
    bool IsVideoAvailable();
    void ShowInterstitial();
    void showVideoAd();
    void ShowBanner();
    void HideBanner();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    void HandleVideoAdLoaded();
    void HandleVideoAdFailedToLoad(const std::string& message);
    void HandleVideoAdOpened();
    void HandleVideoAdClosed();
    void HandleVideoAdApplication();
    void HandleRewardBasedVideoRewarded(const ads::Reward& reward);
};
