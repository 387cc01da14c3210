/*
 * Stands in for both advert networks with delayed calls and one shared State for full-screen
 * shows, banners and the record. A load waits in Schedule and then answers with a house ad or an
 * error. Present takes the single presenting flag and hands the show to the overlay or to
 * PlayUnattended; Ended frees the flag, records the show and tells the caller. Banners bypass that
 * flag and are tracked by their owner's id.
 */
#include "kits/ads/AdProvider.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineResetHook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/PendingCalls.h"
#include "kits/ads/AdOverlay.h"
#include "kits/ads/AdSettings.h"
#include "kits/ads/HouseAd.h"
#include "kits/ads/HouseAds.h"
#include "kits/ads/RewardedVideoAd.h"
#include "kits/ads/SecondNetwork.h"

namespace ads {

const char* NameOf(Network network) { return network == Network::First ? "first network" : "second network"; }

const char* NameOf(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::RewardedVideo: return "rewarded video";
    }
    return "advert";
}

const char* NameOf(AdEnd end) {
    switch (end) {
        case AdEnd::Closed: return "closed";
        case AdEnd::Finished: return "finished";
        case AdEnd::Skipped: return "skipped";
    }
    return "ended";
}

namespace {

struct Banner {
    bool shown = false;
    engine::Ref<engine::GameObject> strip;
};

struct State {
    unsigned generation = 0;  // calls made before a reset are dropped
    bool presenting = false;
    std::map<int, Banner> banners;
    std::vector<ShowRecord> history;
    int lastBannerId = 0;
    bool resetHooked = false;
};

State& state() {
    static State s;
    return s;
}

void Schedule(double delay, std::function<void()> run) {
    State& s = state();
    // ResetForTests leaves this flag set, so the hook is added once per process, on the first
    // scheduled call.
    if (!s.resetHooked) {
        s.resetHooked = true;  // a reset of the engine (tests) puts the kit back to its start
        engine::AddEngineResetHook([] { AdProvider::ResetForTests(); });
    }
    // The generation is copied now and compared when the call comes due. A load scheduled in
    // generation 0 finds 1 after a reset and is dropped without calling its callback.
    engine::PendingCalls::After(delay, [generation = s.generation, run = std::move(run)] {
        if (generation == state().generation) run();
    });
}

void Log(const Presentation& p, const std::string& what) {
    engine::Debug::Log(std::string("ads: ") + NameOf(p.network) + " " + NameOf(p.kind) + " \"" + (p.ad ? p.ad->name : "") +
                       "\": " + what);
}

// Headless: the advert plays out by itself, as the settings say.
void PlayUnattended(const Presentation& p) {
    if (p.opened) p.opened();
    if (p.kind != AdKind::RewardedVideo) {
        AdProvider::Ended(p, AdEnd::Closed);
        return;
    }
    // A skipped video ends without the rewarded callback; otherwise the order is opened, rewarded,
    // closed.
    if (AdProvider::behaviourOf(p.network).skip) {
        AdProvider::Ended(p, AdEnd::Skipped);
        return;
    }
    if (p.rewarded) p.rewarded();
    AdProvider::Ended(p, AdEnd::Finished);
}

}  // namespace

const NetworkBehaviour& AdProvider::behaviourOf(Network network) {
    const AdSettings& s = AdSettings::current();
    return network == Network::First ? s.first : s.second;
}

void AdProvider::Load(Network network, AdKind kind, LoadDone done, float after) {
    const NetworkBehaviour& b = behaviourOf(network);
    Schedule(b.loadSeconds + after, [network, kind, done = std::move(done)] {
        // The delay was fixed at the request, but fail and fill are read again here, so a setting
        // changed during the wait decides the result. For the first network fail is tested before
        // fill: with both against it the error is "Network error".
        const NetworkBehaviour& now = behaviourOf(network);
        // the first network fails while loading; the second one when showing
        std::string error = now.fail && network == Network::First ? "Network error" : !now.fill ? "No fill" : "";
        // Next is called only for a load that succeeds. The callback gets either a game and an
        // empty error, or null and a reason.
        const HouseAd* ad = error.empty() ? &HouseAds::Next() : nullptr;
        engine::Debug::Log(std::string("ads: ") + NameOf(network) + " " + NameOf(kind) +
                           (ad ? " ready: " + ad->name : " failed to load: " + error));
        if (done) done(ad, error);
    });
}

bool AdProvider::Present(Presentation presentation) {
    State& s = state();
    if (s.presenting) {
        Log(presentation, "refused, another advert is showing");
        return false;
    }
    // Taken before Open, so a show requested from inside it is refused, and given back below if
    // Open fails.
    s.presenting = true;
    if (AdSettings::current().onScreen) {
        Log(presentation, "shown");
        if (AdOverlay::Open(presentation)) return true;
        s.presenting = false;
        return false;
    }
    // The flag stays taken until this call runs, and no callback fires inside Present itself.
    Schedule(0, [presentation = std::move(presentation)] { PlayUnattended(presentation); });
    return true;
}

void AdProvider::Later(std::function<void()> action) { Schedule(0, std::move(action)); }

bool AdProvider::presenting() { return state().presenting; }

void AdProvider::Ended(const Presentation& presentation, AdEnd end) {
    State& s = state();
    // Freed before closed is called, so that callback can present the next advert at once and
    // already finds this one in the history.
    s.presenting = false;
    s.history.push_back({presentation.network, presentation.kind, presentation.ad ? presentation.ad->name : "", end});
    Log(presentation, NameOf(end));
    if (presentation.closed) presentation.closed(end);
}

// Ids start at 1. A reset keeps the counter, so an owner that outlives it does not share its id
// with a new banner.
int AdProvider::NewBannerId() { return ++state().lastBannerId; }

void AdProvider::ShowBanner(int id, const HouseAd& ad, bool testAd, std::function<void()> clicked) {
    Banner& banner = state().banners[id];
    // While an id is shown, another call changes nothing: the strip and its click callback stay
    // those of the first call until HideBanner.
    if (banner.shown) return;
    banner.shown = true;
    engine::Debug::Log("ads: first network banner shown: " + ad.name);
    if (AdSettings::current().onScreen)
        banner.strip = engine::Ref<engine::GameObject>(AdOverlay::OpenBanner(ad, testAd, std::move(clicked)));
}

void AdProvider::HideBanner(int id) {
    auto it = state().banners.find(id);
    // Hiding an unknown or already hidden id does nothing, so owners may hide without checking
    // first.
    if (it == state().banners.end() || !it->second.shown) return;
    it->second.shown = false;
    // Headless banners have no strip, only the shown flag, hence the null test.
    if (engine::GameObject* strip = it->second.strip.get()) engine::Destroy(strip);
    it->second.strip = {};
    engine::Debug::Log("ads: first network banner hidden");
}

bool AdProvider::bannerShown(int id) {
    auto it = state().banners.find(id);
    return it != state().banners.end() && it->second.shown;
}

const std::vector<ShowRecord>& AdProvider::history() { return state().history; }

void AdProvider::ResetForTests() {
    State& s = state();
    // Raising the generation cuts off the calls still pending, which would otherwise report into
    // the cleared state.
    ++s.generation;
    s.presenting = false;
    for (auto& [id, banner] : s.banners)
        if (engine::GameObject* strip = banner.strip.get()) engine::Destroy(strip);
    s.banners.clear();
    s.history.clear();
    SecondNetwork::ResetForTests();
    RewardedVideoAd::ResetForTests();
    HouseAds::ResetForTests();
}

}  // namespace ads
