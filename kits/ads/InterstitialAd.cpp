#include "kits/ads/InterstitialAd.h"

namespace ads {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
}

void InterstitialAd::Show() {
    // the advert on screen keeps this object alive until it closes
    auto self = shared_from_this();
    Presentation p;
    p.opened = [self] { self->events.opening.Invoke(); };
    p.leftApplication = [self] { self->events.leftApplication.Invoke(); };
    p.closed = [self](AdEnd) { self->events.closed.Invoke(); };
    PresentLoaded(std::move(p));
}

void InterstitialAd::Destroy() {
    ad_ = nullptr;
    ++request_;
}

}  // namespace ads
