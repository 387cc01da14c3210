/*
 * Runs the load and show steps the first network's adverts share. StartLoad empties ad_ and asks
 * the provider, whose later answer fills it and fires the events; PresentLoaded hands the advert
 * over and empties ad_ again.
 */
#include "kits/ads/FirstNetworkAd.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "kits/ads/AdProvider.h"

namespace ads {

namespace {

bool SameId(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A request that names this device gets test adverts.
bool NamesThisDevice(const AdRequest& request) {
    const auto& devices = request.testDevices();
    if (devices.empty()) return false;
    const std::string self = engine::Application::deviceUniqueIdentifier();
    return std::any_of(devices.begin(), devices.end(), [&](const std::string& id) { return SameId(id, self); });
}

}  // namespace

void FirstNetworkAd::StartLoad(const AdRequest& request) {
    // After two requests the tickets are 1 and 2; the answer to the first finds request_ at 2 and
    // is ignored.
    const unsigned ticket = ++request_;
    ad_ = nullptr;
    testAd_ = NamesThisDevice(request);
    std::weak_ptr<FirstNetworkAd> self = weak_from_this();
    if (unitId_.empty()) {
        // Delayed so that the failure event does not fire inside StartLoad.
        AdProvider::Later([self] {
            if (auto ad = self.lock()) ad->events.failedToLoad.Invoke("Invalid ad unit id");
        });
        return;
    }
    AdProvider::Load(Network::First, kind_, [self, ticket](const HouseAd* game, const std::string& error) {
        auto ad = self.lock();
        if (!ad || ticket != ad->request_) return;  // gone, or asked again since
        ad->ad_ = game;
        if (!game) {
            ad->events.failedToLoad.Invoke(error);
            return;
        }
        // Runs after ad_ is set, which a banner's Draw needs, and before listeners hear of the
        // load.
        ad->OnLoaded();
        ad->events.loaded.Invoke();
    });
}

bool FirstNetworkAd::PresentLoaded(Presentation presentation) {
    if (!ad_) {
        engine::Debug::Log(std::string("ads: first network ") + NameOf(kind_) + " is not loaded");
        return false;
    }
    presentation.network = Network::First;
    presentation.kind = kind_;
    presentation.ad = ad_;
    presentation.testAd = testAd_;
    const HouseAd* shown = ad_;
    // Emptied before Present, so IsLoaded is already false for anything called during the show.
    ad_ = nullptr;
    if (AdProvider::Present(std::move(presentation))) return true;
    ad_ = shown;  // still there for later
    return false;
}

}  // namespace ads
