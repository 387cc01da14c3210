/*
 * Draws the banner once it is both wanted and loaded, in whichever order that happens: Show and
 * OnLoaded both lead to Draw, which checks the two conditions.
 */
#include "kits/ads/BannerAd.h"

#include "kits/ads/AdProvider.h"

namespace ads {

std::shared_ptr<BannerAd> BannerAd::Create(std::string unitId, AdSize size, AdPosition position) {
    return std::shared_ptr<BannerAd>(new BannerAd(std::move(unitId), size, position));
}

BannerAd::BannerAd(std::string unitId, AdSize size, AdPosition position)
    : FirstNetworkAd(AdKind::Banner, std::move(unitId)), size_(size), position_(position), id_(AdProvider::NewBannerId()) {}

BannerAd::~BannerAd() { AdProvider::HideBanner(id_); }

void BannerAd::Show() {
    wanted_ = true;
    Draw();
}

void BannerAd::Hide() {
    wanted_ = false;
    AdProvider::HideBanner(id_);
}

void BannerAd::Destroy() {
    Hide();
    ad_ = nullptr;
    ++request_;  // a load still under way is dropped
}

void BannerAd::OnLoaded() { Draw(); }

void BannerAd::Draw() {
    if (!wanted_ || !ad_) return;
    // The strip's click callback holds only a weak pointer. A shared one could keep the banner
    // alive, and its destructor, which hides the strip, would not run.
    std::weak_ptr<FirstNetworkAd> self = weak_from_this();
    AdProvider::ShowBanner(id_, *ad_, testAd_, [self] {
        if (auto ad = self.lock()) {
            ad->events.opening.Invoke();
            ad->events.leftApplication.Invoke();
        }
    });
}

}  // namespace ads
