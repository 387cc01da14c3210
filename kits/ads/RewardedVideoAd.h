#pragma once
#include <memory>

#include "kits/ads/FirstNetworkAd.h"

namespace ads {

// The first network's rewarded video: one shared object for the whole game. A video watched
// to its end raises `rewarded` before it closes; a skipped one only closes.
class RewardedVideoAd : public FirstNetworkAd {
public:
    static std::shared_ptr<RewardedVideoAd> Instance();

    engine::Event<const Reward&> rewarded;

    void LoadAd(const AdRequest& request, const std::string& unitId);
    void Show();

    // What a finished video pays, as this network reports it.
    static Reward reward() { return {"coins", 50}; }

    // A fresh shared object without listeners (tests).
    static void ResetForTests();

private:
    RewardedVideoAd() : FirstNetworkAd(AdKind::RewardedVideo, "") {}
};

}  // namespace ads
