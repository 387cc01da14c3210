// The two advert networks as the game sees them, served by the local provider without a
// window: adverts complete by themselves as the settings say.
#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/LogSink.h"
#include "kits/ads/BannerAd.h"
#include "kits/ads/InterstitialAd.h"
#include "kits/ads/RewardedVideoAd.h"
#include "kits/ads/SecondNetwork.h"
#include "tests/kits/ads/AdsTestSupport.h"

using ads::SecondNetwork;
using Result = ads::SecondNetwork::ShowResult;

namespace {

// Shows report their ending through a callback, which Recording appends to results, so a test can
// check both the ending and that it came exactly once.
class SecondNetworkTest : public adstest::AdsTest {
protected:
    // Starts the network and lets its placements load.
    void Start() {
        SecondNetwork::Initialize("game-1", false);
        Step(2);
    }
    std::vector<Result> results;
    SecondNetwork::ShowOptions Recording() {
        return {[this](Result r) { results.push_back(r); }};
    }
};

// Readiness needs three things: a start with a game identifier, a finished load and a known
// placement name. The refused start with an empty identifier must not block the proper one that
// follows.
TEST_F(SecondNetworkTest, PlacementsAreReadyOnlyOnceStartedAndLoaded) {
    EXPECT_TRUE(SecondNetwork::isSupported());
    EXPECT_FALSE(SecondNetwork::IsReady());
    SecondNetwork::Initialize("", false);
    EXPECT_FALSE(SecondNetwork::isInitialized()) << "no game identifier, no network";
    // Changed before the second start so that its loads take one second: the check right after it
    // sees them pending, and 1.05 seconds later they are done.
    settings().second.loadSeconds = 1;
    SecondNetwork::Initialize("game-1", true);
    EXPECT_TRUE(SecondNetwork::isInitialized());
    EXPECT_FALSE(SecondNetwork::IsReady(SecondNetwork::kRewardedPlacement)) << "still loading";
    StepRealSeconds(1.05);
    EXPECT_TRUE(SecondNetwork::IsReady());
    EXPECT_TRUE(SecondNetwork::IsReady(SecondNetwork::kRewardedPlacement));
    EXPECT_FALSE(SecondNetwork::IsReady("bonusRound")) << "an unknown placement is never ready";
}

// Follows a placement through its whole cycle: ready, used up by the show, result in a later
// frame, ready again. The reload happens after a skipped or failed show too, not just after a
// watched one.
TEST_F(SecondNetworkTest, AShowEndsAsTheSettingsSayAndThePlacementLoadsAgain) {
    struct Case {
        const char* name;
        bool skip, fail;
        Result expected;
    };
    for (const Case& c : {Case{"watched", false, false, Result::Finished}, Case{"skipped", true, false, Result::Skipped},
                          Case{"failing", false, true, Result::Failed}}) {
        // Without this reset the network would still be running from the previous case, and Start
        // would not begin from an unloaded state.
        ads::AdProvider::ResetForTests();
        results.clear();
        settings().second.skip = c.skip;
        settings().second.fail = c.fail;
        Start();
        ASSERT_TRUE(SecondNetwork::IsReady(SecondNetwork::kRewardedPlacement)) << c.name;
        SecondNetwork::Show(SecondNetwork::kRewardedPlacement, Recording());
        EXPECT_FALSE(SecondNetwork::IsReady(SecondNetwork::kRewardedPlacement)) << "each advert is shown once";
        EXPECT_TRUE(results.empty()) << "the result never arrives inside the call";
        Step(3);
        EXPECT_EQ(results, std::vector<Result>{c.expected}) << c.name;
        EXPECT_TRUE(SecondNetwork::IsReady(SecondNetwork::kRewardedPlacement)) << c.name << ": loaded again";
    }
}

// A show without an advert still answers its caller, with Failed in the next frame, so a game
// waiting for the callback is not left hanging.
TEST_F(SecondNetworkTest, WithoutFillNothingIsEverReadyAndAShowFails) {
    settings().second.fill = false;
    Start();
    // Waits past a full retry interval, so the network has asked again and still come back empty
    // before readiness is checked.
    StepRealSeconds(SecondNetwork::kRetrySeconds + 1);
    EXPECT_FALSE(SecondNetwork::IsReady());
    SecondNetwork::Show(SecondNetwork::kRewardedPlacement, Recording());
    Step();
    EXPECT_EQ(results, std::vector<Result>{Result::Failed});
    // the network keeps asking: once it has adverts again, the placements fill
    settings().second.fill = true;
    // No new start or load call is made here: the network's own retry has to pick up the changed
    // setting.
    StepRealSeconds(SecondNetwork::kRetrySeconds + 1);
    EXPECT_TRUE(SecondNetwork::IsReady());
}

TEST_F(SecondNetworkTest, HeadlessShowsAreLoggedWithTheGameAndTheEnd) {
    Start();
    SecondNetwork::Show();
    Step();
    ASSERT_EQ(ads::AdProvider::history().size(), 1u);
    const ads::ShowRecord& shown = ads::AdProvider::history()[0];
    EXPECT_EQ(shown.network, ads::Network::Second);
    EXPECT_EQ(shown.kind, ads::AdKind::Interstitial);
    // The expected line is built from the recorded advert's own game name, so the test does not
    // depend on which advert the provider picked.
    EXPECT_TRUE(engine::LogSink::Contains("ads: second network interstitial \"" + shown.game + "\": closed"));
}

class FirstNetworkTest : public adstest::AdsTest {
protected:
    // Writes all events of an advert into one list, so tests can compare their order as well as
    // their number. Failures keep their message.
    void Record(ads::AdEvents& e) {
        e.loaded.Subscribe([this] { events.push_back("loaded"); });
        e.failedToLoad.Subscribe([this](const std::string& m) { events.push_back("failed: " + m); });
        e.opening.Subscribe([this] { events.push_back("opening"); });
        e.closed.Subscribe([this] { events.push_back("closed"); });
        e.leftApplication.Subscribe([this] { events.push_back("left"); });
    }
};

// A load ends in exactly one event, and never inside LoadAd. The cases also fix which cause is
// reported: with fill on, a failing network gives the network error, and an empty unit is refused
// although the network could have served it.
TEST_F(FirstNetworkTest, LoadingEndsInAnAdvertOrAFailureWithTheNetworksMessage) {
    struct Case {
        const char* unit;
        bool fill, fail;
        const char* event;
    };
    for (const Case& c : {Case{"unit/1", true, false, "loaded"}, Case{"unit/1", false, false, "failed: No fill"},
                          Case{"unit/1", true, true, "failed: Network error"},
                          Case{"", true, false, "failed: Invalid ad unit id"}}) {
        events.clear();
        settings().first.fill = c.fill;
        settings().first.fail = c.fail;
        auto interstitial = ads::InterstitialAd::Create(c.unit);
        // Subscribed before the load is requested, so no answer can be missed.
        Record(interstitial->events);
        interstitial->LoadAd(ads::AdRequest());
        EXPECT_FALSE(interstitial->IsLoaded());
        Step(2);
        EXPECT_EQ(events, std::vector<std::string>{c.event}) << c.unit << " fill " << c.fill << " fail " << c.fail;
        EXPECT_EQ(interstitial->IsLoaded(), std::string(c.event) == "loaded");
    }
}

TEST_F(FirstNetworkTest, AnInterstitialIsShownOnceAndStillClosesAfterTheGameLetGoOfIt) {
    auto interstitial = ads::InterstitialAd::Create("unit/1");
    Record(interstitial->events);
    interstitial->LoadAd(ads::AdRequest());
    Step();
    interstitial->Show();
    EXPECT_FALSE(interstitial->IsLoaded()) << "used up by the show";
    // Drops the test's only pointer while the advert is still showing. The closed event must
    // arrive all the same, so the running show cannot depend on the caller keeping the object.
    interstitial.reset();  // the game asks for the next one at once
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

// The reward comes between opening and closed, so a game that handles closed already knows whether
// the video paid. A skipped video gives the same sequence without the reward.
TEST_F(FirstNetworkTest, TheRewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    auto video = ads::RewardedVideoAd::Instance();
    EXPECT_EQ(video, ads::RewardedVideoAd::Instance()) << "one shared video";
    // Subscribed once, outside the loop, because Instance returns the same video each time.
    // Subscribing in each pass would record the second pass's events twice.
    Record(video->events);
    video->rewarded.Subscribe([this](const ads::Reward& r) { events.push_back("rewarded " + r.type); });
    for (bool skip : {false, true}) {
        events.clear();
        settings().first.skip = skip;
        video->LoadAd(ads::AdRequest(), "unit/video");
        Step();
        video->Show();
        Step();
        const std::vector<std::string> watched = {"loaded", "opening", "rewarded coins", "closed"};
        const std::vector<std::string> skipped = {"loaded", "opening", "closed"};
        EXPECT_EQ(events, skip ? skipped : watched);
    }
}

// Show only states a wish while nothing is loaded; the banner then appears by itself when its
// advert arrives.
TEST_F(FirstNetworkTest, ABannerShowsWhenLoadedAndWantedAndALaterRequestReplacesAnEarlierOne) {
    settings().first.loadSeconds = 0.5f;
    auto banner = ads::BannerAd::Create("unit/banner", ads::AdSize::Standard, ads::AdPosition::Top);
    Record(banner->events);
    banner->LoadAd(ads::AdRequest());
    banner->Show();
    EXPECT_FALSE(banner->visible()) << "nothing to show yet";
    StepRealSeconds(0.25);
    banner->LoadAd(ads::AdRequest());  // asked again: only this answer counts
    // The first request would have been answered at 0.5 seconds and the second, made at 0.25, is
    // due at 0.75. This step reaches 0.55, where silence proves the first answer was discarded;
    // the next reaches 0.85, where a single loaded event has come.
    StepRealSeconds(0.3);
    EXPECT_TRUE(events.empty());
    StepRealSeconds(0.3);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(banner->visible()) << "shown on arrival";
    banner->Hide();
    EXPECT_FALSE(banner->visible());
    banner->Show();
    EXPECT_TRUE(banner->visible());
    banner->Destroy();
    EXPECT_FALSE(banner->visible());
}

}  // namespace
