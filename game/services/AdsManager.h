#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/ads/SecondNetwork.h"

// Decides which advert network serves each request: the banner and half of the interstitials
// come from the first network (through FirstNetworkAds on the same object), rewarded videos
// and the other interstitials from the second. Interstitial attempts alternate by the parity
// of `count`, which grows on every attempt. The static purpose flags say what the next
// rewarded video pays. Test devices and a save with isRemoveAds get no banner or
// interstitial; rewarded videos stay available. One manager lives for the whole game.
class AdsManager : public engine::Component {
public:
    static inline std::string Zone_ID = "rewardedVideo";
    static inline std::int32_t count = 2;
    static inline engine::Ref<AdsManager> instance;
    static inline bool isAddNitros = false;
    static inline bool isRevive = false;
    std::vector<std::string> deviceIDSlist;
    std::string androidGameId;
    static inline bool removeAds = false;
    static inline bool isUnLockLevel = false;
    bool testMode = false;

    void Awake() override;
    void Start() override;

    void RemoveBanner();
    void RequestBanner();
    void ShowBanner();
    void RequestInterstitial();

    // The results screens' interstitial.
    bool isGamePlayAdReadyToShow();
    void ShowPlacementAd();
    // The mode menu's interstitial.
    bool isMenuAdReadyToShow();
    void showMenuInterstial();
    void showFirstNetwork();

    // A rewarded video for the purpose the flags say; the popup when none is ready.
    void ShowRewardedAdd();
    void HandleShowResult(ads::SecondNetwork::ShowResult result);
    bool isAdReady();
    void firstNetworkRewardedAdCallBack(bool isSucces);

    void checkIsTestIds();
    void DisabelAds();

    // The statics at their process-start values (registered with ProcessStart).
    static void ResetStatics();

private:
    bool adsOff() const { return testMode || removeAds; }
    // Either network's interstitial by the parity of the count; the count grows.
    void ShowInterstitialByTurn();
};
