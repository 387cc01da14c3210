#pragma once
#include <memory>
#include <string>

#include "kits/ads/AdEvents.h"
#include "kits/ads/AdRequest.h"
#include "kits/ads/AdTypes.h"

namespace ads {

// What the first network's banner, interstitial and rewarded video share: an advert unit,
// loading an advert for it (events loaded / failed to load), and whether one is loaded.
// Objects are held by shared pointers: an advert on screen keeps its object alive until it
// closes, so its events still arrive when the game has already asked for the next one.
class FirstNetworkAd : public std::enable_shared_from_this<FirstNetworkAd> {
public:
    virtual ~FirstNetworkAd() = default;

    AdEvents events;

    const std::string& unitId() const { return unitId_; }
    bool IsLoaded() const { return ad_ != nullptr; }

protected:
    FirstNetworkAd(AdKind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)) {}

    // Asks for an advert; a later request replaces an earlier one still loading.
    void StartLoad(const AdRequest& request);
    // Called when an advert arrived (banners show it when they are meant to be on screen).
    virtual void OnLoaded() {}
    // A full-screen show of the loaded advert, which is used up by it.
    bool PresentLoaded(Presentation presentation);

    AdKind kind_;
    std::string unitId_;
    const HouseAd* ad_ = nullptr;
    bool testAd_ = false;
    unsigned request_ = 0;
};

}  // namespace ads
