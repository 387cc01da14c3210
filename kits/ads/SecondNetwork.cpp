/*
 * Keeps two named placements stocked with adverts and shows them on request. Initialize() creates
 * the placements and starts a load for each; the answer fills the placement's advert, which Show()
 * takes out and presents, and the end of the presentation starts the next load. All of it works on
 * one shared State, whose generation number separates callbacks asked before a reset from current
 * ones.
 */
#include "kits/ads/SecondNetwork.h"

#include <map>

#include "engine/core/Debug.h"
#include "kits/ads/AdProvider.h"
#include "kits/ads/AdSettings.h"
#include "kits/ads/HouseAd.h"

namespace ads {

namespace {

struct Placement {
    AdKind kind;
    const HouseAd* ad = nullptr;  // ready when set
    bool loading = false;
    unsigned generation = 0;      // loads asked before a reset are ignored
};

struct State {
    bool initialized = false;
    bool testMode = false;
    std::string gameId;
    unsigned generation = 0;
    std::map<std::string, Placement> placements;
};

State& state() {
    static State s;
    return s;
}

void LoadPlacement(const std::string& id, float after = 0) {
    Placement& p = state().placements.at(id);
    // At most one load is under way per placement. A delayed retry counts as loading too, because
    // the flag is set before the wait starts.
    if (p.loading || p.ad) return;
    p.loading = true;
    const unsigned generation = state().generation;
    AdProvider::Load(
        Network::Second, p.kind,
        [id, generation](const HouseAd* ad, const std::string&) {
            State& s = state();
            // This must come before the lookup: a reset empties the map, and at() throws for an
            // identifier it does not hold.
            if (generation != s.generation) return;
            Placement& placement = s.placements.at(id);
            // Cleared before the retry below, which would otherwise return at the loading check
            // and never ask again.
            placement.loading = false;
            placement.ad = ad;
            if (!ad) LoadPlacement(id, SecondNetwork::kRetrySeconds);
        },
        after);
}

void Report(const SecondNetwork::ShowOptions& options, SecondNetwork::ShowResult result) {
    if (!options.resultCallback) return;
    AdProvider::Later([callback = options.resultCallback, result] { callback(result); });
}

SecondNetwork::ShowResult ResultOf(AdEnd end) {
    // Failed never comes from here; Show() reports it itself when no presentation took place.
    return end == AdEnd::Skipped ? SecondNetwork::ShowResult::Skipped : SecondNetwork::ShowResult::Finished;
}

}  // namespace

bool SecondNetwork::isSupported() { return true; }

bool SecondNetwork::isInitialized() { return state().initialized; }

void SecondNetwork::Initialize(const std::string& gameId, bool testMode) {
    State& s = state();
    if (s.initialized) return;
    if (gameId.empty()) {
        engine::Debug::LogError("ads: the second network cannot start without a game identifier");
        return;
    }
    s.initialized = true;
    s.gameId = gameId;
    s.testMode = testMode;
    // The placements must exist before the loop below, since LoadPlacement() looks them up with
    // at(). Other identifiers are never added, so IsReady() is false for them.
    s.placements = {{kDefaultPlacement, {AdKind::Interstitial}}, {kRewardedPlacement, {AdKind::RewardedVideo}}};
    engine::Debug::Log("ads: second network started for game " + gameId + (testMode ? " (test mode)" : ""));
    for (const auto& [id, placement] : s.placements) LoadPlacement(id);
}

bool SecondNetwork::IsReady() { return IsReady(kDefaultPlacement); }

bool SecondNetwork::IsReady(const std::string& placementId) {
    const State& s = state();
    auto it = s.placements.find(placementId);
    return s.initialized && it != s.placements.end() && it->second.ad;
}

void SecondNetwork::Show() { Show(kDefaultPlacement); }

void SecondNetwork::Show(const std::string& placementId, ShowOptions options) {
    if (!IsReady(placementId)) {
        engine::Debug::Log("ads: second network has nothing to show for \"" + placementId + "\"");
        Report(options, ShowResult::Failed);
        return;
    }
    Placement& placement = state().placements.at(placementId);
    const HouseAd* ad = placement.ad;
    placement.ad = nullptr;  // each advert is shown once
    // The advert has already been taken out here, so a failing network uses it up and a new one is
    // loaded.
    if (AdProvider::behaviourOf(Network::Second).fail) {
        engine::Debug::Log("ads: second network could not show \"" + placementId + "\"");
        Report(options, ShowResult::Failed);
        LoadPlacement(placementId);
        return;
    }
    Presentation p;
    p.network = Network::Second;
    p.kind = placement.kind;
    p.ad = ad;
    p.testAd = state().testMode;
    const unsigned generation = state().generation;
    p.closed = [placementId, options, generation](AdEnd end) {
        if (options.resultCallback) options.resultCallback(ResultOf(end));
        // Compared after the caller's callback, which may itself have reset the network; loading
        // into the emptied map would throw.
        if (generation == state().generation) LoadPlacement(placementId);
    };
    if (!AdProvider::Present(std::move(p))) {
        // No new load is needed, unlike after a network failure: the same advert goes back and the
        // placement is ready again.
        placement.ad = ad;  // still there for later
        Report(options, ShowResult::Failed);
    }
}

void SecondNetwork::ResetForTests() {
    State& s = state();
    // Carried over the wipe, since a new State starts at 0. A load asked in generation 0 then
    // meets generation 1 and is dropped; without this it would match again.
    const unsigned generation = s.generation + 1;
    s = State{};
    s.generation = generation;
}

}  // namespace ads
