#pragma once
#include <memory>

#include "kits/ads/FirstNetworkAd.h"

namespace ads {

// The first network's full-screen advert between screens. Each loaded advert is shown once.
class InterstitialAd : public FirstNetworkAd {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string unitId);

    void LoadAd(const AdRequest& request) { StartLoad(request); }
    // Shows the loaded advert (events opening, then closed; left application when followed).
    // Nothing happens (a log line) when none is loaded.
    void Show();
    // Forgets the loaded advert.
    void Destroy();

private:
    explicit InterstitialAd(std::string unitId) : FirstNetworkAd(AdKind::Interstitial, std::move(unitId)) {}
};

}  // namespace ads
