/*
 * Keeps one rewarded video object for the whole process and turns what happens during its
 * presentation into events. LoadAd() starts a load for a unit, and Show() passes PresentLoaded()
 * the callbacks that raise opening, rewarded and closed.
 */
#include "kits/ads/RewardedVideoAd.h"

namespace ads {

namespace {
std::shared_ptr<RewardedVideoAd>& shared() {
    static std::shared_ptr<RewardedVideoAd> instance;
    return instance;
}
}  // namespace

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::Instance() {
    if (!shared()) shared() = std::shared_ptr<RewardedVideoAd>(new RewardedVideoAd());
    return shared();
}

void RewardedVideoAd::LoadAd(const AdRequest& request, const std::string& unitId) {
    unitId_ = unitId;
    StartLoad(request);
}

void RewardedVideoAd::Show() {
    // The callbacks hold this pointer, so the object outlives the presentation; the cast makes
    // `rewarded` reachable.
    auto self = std::static_pointer_cast<RewardedVideoAd>(shared_from_this());
    Presentation p;
    p.opened = [self] { self->events.opening.Invoke(); };
    p.leftApplication = [self] { self->events.leftApplication.Invoke(); };
    p.rewarded = [self] { self->rewarded.Invoke(reward()); };
    p.closed = [self](AdEnd) { self->events.closed.Invoke(); };
    PresentLoaded(std::move(p));
}

void RewardedVideoAd::ResetForTests() {
    // The same object is emptied rather than replaced, so pointers from Instance() stay current.
    if (auto& instance = shared()) {
        instance->events.Clear();
        instance->rewarded.Clear();
        instance->ad_ = nullptr;
        ++instance->request_;
    }
}

}  // namespace ads
