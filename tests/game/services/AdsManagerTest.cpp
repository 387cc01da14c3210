// The advert manager over the two networks, served headless by the local provider: adverts
// end at the next frame as the settings say.
#include <algorithm>
#include <cctype>

#include "engine/core/LogSink.h"
#include "kits/ads/SecondNetwork.h"
#include "tests/game/services/ServicesTestSupport.h"

using ads::Network;

namespace {

// Adds nothing to the shared fixture except a suite name of its own. The fixture sets both
// networks' loading time to zero, so a few calls to Step are enough for an advert to load, run and
// load again, with no waiting in real time.
class AdsManagerTest : public servicestest::ServicesTest {};

// The save flag is set before the manager exists because the manager picks it up while it starts,
// inside CreateAdsManager, and publishes it in the static removeAds. The last check matters with
// the flag on: removing adverts must leave the rewarded video available.
TEST_F(AdsManagerTest, StartingTellsTheRemoveAdsFlagAndTheDeviceAndStartsTheSecondNetwork) {
    CreateSaveController().isRemoveAds = true;
    CreateAdsManager();
    EXPECT_TRUE(engine::LogSink::Contains("removeAds = True"));
    EXPECT_TRUE(engine::LogSink::Contains("Device id" + engine::Application::deviceUniqueIdentifier()));
    EXPECT_TRUE(AdsManager::removeAds);
    EXPECT_TRUE(ads::SecondNetwork::isInitialized());
    EXPECT_TRUE(AdsManager::instance->isAdReady());
}

// Both networks have to be ready before each attempt, otherwise readiness and not the turn would
// decide who serves it. That is why readiness is asserted in every round and the frames after each
// show leave time for a reload.
TEST_F(AdsManagerTest, WithBothNetworksReadyInterstitialsAlternateStartingWithTheSecond) {
    CreateSaveController();
    AdsManager& manager = CreateAdsManager();
    for (int attempt = 0; attempt < 4; ++attempt) {
        ASSERT_TRUE(manager.isGamePlayAdReadyToShow()) << attempt;
        manager.ShowPlacementAd();
        Step(3);  // shown, closed, and the next one loaded
    }
    EXPECT_EQ(InterstitialNetworks(), (std::vector<Network>{Network::Second, Network::First, Network::Second, Network::First}));
    // The count is 2 at process start, so four attempts bring it to 6. The attempts made at 2 and
    // 4 went to the second network and those at 3 and 5 to the first, so the menu's interstitial,
    // asked for at 6, is due from the second again.
    EXPECT_EQ(AdsManager::count, 6);
    // the mode menu's interstitial takes its turn by the same count
    manager.showMenuInterstial();
    Step(3);
    EXPECT_EQ(InterstitialNetworks().back(), Network::Second);
}

// Attempts are counted, not adverts shown. Starting from 2, the two placement calls make 4
// although only the first of them put an advert on record, and the menu's call makes 5.
TEST_F(AdsManagerTest, WithTheSecondNetworkNeverReadyEveryAttemptGoesToTheFirstAndStillCounts) {
    // Fill is switched off before the manager starts, so the second network's placements never get
    // an advert to begin with.
    ads::AdSettings::current().second.fill = false;
    CreateSaveController();
    AdsManager& manager = CreateAdsManager();
    EXPECT_FALSE(ads::SecondNetwork::IsReady());
    manager.ShowPlacementAd();
    manager.ShowPlacementAd();  // at once: the first network's next one is still loading
    // These frames let the first interstitial close and its successor load. Without them the
    // readiness check below would still see the loading state that made the second call show
    // nothing.
    Step(3);
    EXPECT_EQ(AdsManager::count, 4);
    EXPECT_EQ(InterstitialNetworks(), std::vector<Network>{Network::First});
    EXPECT_TRUE(manager.isMenuAdReadyToShow()) << "the first network has loaded its next one";
    manager.showMenuInterstial();
    Step(3);
    EXPECT_EQ(InterstitialNetworks(), (std::vector<Network>{Network::First, Network::First}));
    EXPECT_EQ(AdsManager::count, 5);
}

// A test device (named in other letters) and a save without adverts both lose banners and
// interstitials, but not rewarded videos.
TEST_F(AdsManagerTest, TestDevicesAndRemovedAdsGetNoBannerOrInterstitialButStillRewardedVideos) {
    // The two passes block adverts for different reasons: first the device is on the test list
    // while the save still allows adverts, then the list is empty and only the save flag is set.
    // Each pass needs its own process start, since the fixture provides just one for the whole
    // test.
    for (bool testDevice : {true, false}) {
        ProcessStart::Restore(1);
        ads::AdProvider::ResetForTests();
        popups.clear();
        // Set after the restore, in the same order as the fixture's constructor. It records the
        // same word for either kind of popup, so it is the readiness check before the video that
        // rules out the no-video popup.
        AdsHooks::openPopup = [this](AdsHooks::Popup) { popups.push_back("popup"); };
        CreateSaveController().isRemoveAds = !testDevice;
        std::string device = engine::Application::deviceUniqueIdentifier();
        // The cast to unsigned char is required because toupper is undefined for negative char
        // values.
        std::transform(device.begin(), device.end(), device.begin(), [](unsigned char c) { return std::toupper(c); });
        // The device comes second in the list, behind an entry that does not match, so the lookup
        // has to go past the first entry as well as ignore case.
        AdsManager& manager = CreateAdsManager(testDevice ? std::vector<std::string>{"0000", device} : std::vector<std::string>{});
        EXPECT_EQ(manager.testMode, testDevice);
        EXPECT_EQ(Wrapper().testMode, testDevice);
        manager.ShowBanner();
        manager.RequestBanner();
        // The check passes both when no banner object was made and when one exists but is hidden.
        // The pointer is tested first because it may be null here.
        EXPECT_FALSE(Wrapper().bannerView && Wrapper().bannerView->visible()) << "test device " << testDevice;
        EXPECT_FALSE(manager.isGamePlayAdReadyToShow());
        EXPECT_FALSE(manager.isMenuAdReadyToShow());
        manager.ShowPlacementAd();
        manager.showMenuInterstial();
        manager.showFirstNetwork();
        Step(3);
        EXPECT_TRUE(InterstitialNetworks().empty()) << "test device " << testDevice;
        // Still the starting value of 2: a blocked request does not use up a turn in the
        // alternation between the networks.
        EXPECT_EQ(AdsManager::count, 2) << "no attempt was made";
        ASSERT_TRUE(manager.isAdReady());
        manager.ShowRewardedAdd();
        Step(3);
        EXPECT_EQ(popups, std::vector<std::string>{"popup"}) << "the video was shown and paid";
    }
}

// Loading and showing are separate steps for the banner. It is already loaded when
// CreateAdsManager returns, yet stays hidden until it is requested.
TEST_F(AdsManagerTest, TheBannerShowsWhenAskedForAndGoesWithRemoveBanner) {
    CreateSaveController();
    AdsManager& manager = CreateAdsManager();
    ASSERT_TRUE(Wrapper().bannerView);
    EXPECT_FALSE(Wrapper().bannerView->visible()) << "loaded but not asked for";
    manager.RequestBanner();
    EXPECT_TRUE(Wrapper().bannerView->visible());
    EXPECT_TRUE(engine::LogSink::Contains("Show Banner"));
    manager.ShowPlacementAd();  // the results' interstitial takes the banner away
    EXPECT_FALSE(Wrapper().bannerView->visible());
    // The interstitial has already hidden the banner, so it is asked for again first. Otherwise
    // the last check would hold even if RemoveBanner did nothing.
    manager.ShowBanner();
    manager.RemoveBanner();
    EXPECT_FALSE(Wrapper().bannerView->visible());
}

// What each requester's flags make a finished video pay (the table of purposes), in the order
// a player meets them: after a level unlock, a nitro offer pays nitro, not another level.
TEST_F(AdsManagerTest, AFinishedVideoPaysWhatItsRequesterAskedFor) {
    CreateSaveController();
    AdsManager& manager = CreateAdsManager();
    // One requester: the flags it sets before the video, the popup or unlock expected afterwards,
    // and whether the nitro flag must still be set at the end. The nitro offer and the garage both
    // open the congrats popup, so only that flag tells them apart.
    struct Request {
        const char* who;
        bool unlockLevel, addNitros;
        const char* pays;
        bool nitroPopup;
    };
    const Request requests[] = {
        {"level unlock", true, false, "level unlocked", false},
        {"nitro offer", false, true, "congrats", true},
        {"garage", false, false, "congrats", false},
    };
    for (const Request& r : requests) {
        popups.clear();
        // The flags are static and outlive a video, so each round sets all three. One left over
        // from the previous requester could change what this video pays.
        AdsManager::isUnLockLevel = r.unlockLevel;
        AdsManager::isAddNitros = r.addNitros;
        AdsManager::isRevive = false;
        ASSERT_TRUE(manager.isAdReady()) << r.who;
        manager.ShowRewardedAdd();
        // The reward arrives in a later frame, and the same frames load the next video, which the
        // readiness check of the following round relies on.
        Step(3);
        EXPECT_EQ(popups, std::vector<std::string>{r.pays}) << r.who;
        EXPECT_EQ(AdsManager::isAddNitros, r.nitroPopup) << r.who << ": the popup reads what to pay from the flag";
    }
}

// An unpaid ending must be visible in the log alone: a popup of either kind fails the test,
// because both are recorded in the same list.
TEST_F(AdsManagerTest, ASkippedOrFailedVideoPaysNothingAndSaysWhy) {
    struct Case {
        bool skip, fail;
        const char* line;
    };
    for (const Case& c : {Case{true, false, "Video was skipped."}, Case{false, true, "Video failed to show."}}) {
        ProcessStart::Restore(1);
        ads::AdProvider::ResetForTests();
        popups.clear();
        AdsHooks::openPopup = [this](AdsHooks::Popup) { popups.push_back("popup"); };
        // Both settings are written in every pass, so the skip of the first case does not carry
        // over into the failing case. They are in place before the manager starts.
        ads::AdSettings::current().second.skip = c.skip;
        ads::AdSettings::current().second.fail = c.fail;
        CreateSaveController();
        CreateAdsManager().ShowRewardedAdd();
        Step(3);
        EXPECT_TRUE(popups.empty()) << c.line;
        EXPECT_TRUE(engine::LogSink::Contains(c.line));
    }
}

// No frame is stepped after the request, so the popup has to open inside ShowRewardedAdd itself
// and not wait for a result from the network.
TEST_F(AdsManagerTest, NoVideoReadyOpensTheNoVideoPopup) {
    ads::AdSettings::current().second.fill = false;
    CreateSaveController();
    AdsManager& manager = CreateAdsManager();
    EXPECT_FALSE(manager.isAdReady());
    manager.ShowRewardedAdd();
    EXPECT_EQ(popups, std::vector<std::string>{"no video"});
}

// Calls the reward callback directly, without playing a video. The popup opens only when the video
// succeeded and neither the nitro nor the revive flag is set: success with no flags gives one
// popup, success with either flag gives none, and a failure gives none even with no flags.
TEST_F(AdsManagerTest, TheFirstNetworksRewardOpensThePopupOnlyForGold) {
    CreateSaveController();
    AdsManager& manager = CreateAdsManager();
    struct Case {
        bool isSucces, addNitros, revive;
        bool opens;
    };
    for (const Case& c : {Case{true, false, false, true}, Case{false, false, false, false}, Case{true, true, false, false},
                          Case{true, false, true, false}}) {
        popups.clear();
        AdsManager::isAddNitros = c.addNitros;
        AdsManager::isRevive = c.revive;
        manager.firstNetworkRewardedAdCallBack(c.isSucces);
        EXPECT_EQ(popups.size(), c.opens ? 1u : 0u) << c.isSucces << c.addNitros << c.revive;
    }
}

// Every event of the first network's three adverts, and the one line each prints.
TEST_F(AdsManagerTest, TheFirstNetworkWrapperLogsEveryEventOnce) {
    CreateSaveController();
    CreateAdsManager();
    FirstNetworkAds& w = Wrapper();
    w.RequestVideoAd();
    w.RequestVideoAd();  // asked twice: each event is still printed once
    Step(2);
    EXPECT_TRUE(w.IsVideoAvailable());
    w.showVideoAd();
    Step(2);
    // Shown headless, the banner has no controls to press and nobody leaves the game, so these
    // events are raised by hand to reach their handlers.
    w.bannerView->events.opening.Invoke();
    w.bannerView->events.closed.Invoke();
    w.bannerView->events.leftApplication.Invoke();
    w.interstitial->events.leftApplication.Invoke();
    w.rewardBasedVideo->events.leftApplication.Invoke();
    const std::pair<const char*, int> lines[] = {
        {"HandleAdLoaded event received.", 1},
        {"HandleAdOpened event received", 1},
        {"HandleAdClosed event received", 1},
        {"HandleAdLeftApplication event received", 1},
        {"HandleInterstitialLoaded event received.", 1},
        {"HandleInterstitialLeftApplication event received", 1},
        {"HandleVideoAdLoaded event received.", 1},
        {"HandleVideoAdOpened event received", 1},
        {"User rewarded with: ", 1},
        {"HandleVideoAdClosed event received", 1},
        {"HandleVideoAdApplication event received", 1},
    };
    for (auto [line, times] : lines) EXPECT_EQ(engine::LogSink::Count(line), static_cast<size_t>(times)) << line;
    // The nitro and revive flags are unset after process start, which is the one combination where
    // the first network's reward opens the popup.
    EXPECT_EQ(popups, std::vector<std::string>{"congrats"}) << "the first network's reward pays gold";

    // an interstitial that is shown, and one that is not there
    w.ShowInterstitial();
    Step(2);
    EXPECT_EQ(engine::LogSink::Count("HandleInterstitialOpened event received"), 1u);
    EXPECT_EQ(engine::LogSink::Count("HandleInterstitialClosed event received"), 1u);
    // From here the network has nothing to offer. The interstitial, the banner and the video each
    // have to report the same message through a handler of their own.
    ads::AdSettings::current().first.fill = false;
    w.RequestInterstitial();
    Step(2);
    EXPECT_TRUE(engine::LogSink::Contains("HandleInterstitialFailedToLoad event received with message: No fill"));
    w.ShowInterstitial();
    EXPECT_TRUE(engine::LogSink::Contains("Interstitial is not ready yet."));
    w.RequestBanner();
    w.RequestVideoAd();
    Step(2);
    EXPECT_TRUE(engine::LogSink::Contains("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_TRUE(engine::LogSink::Contains("HandleVideoAdFailedToLoad event received with message: No fill"));
}

}  // namespace
