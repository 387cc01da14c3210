// Adverts drawn on screen (as in the window) and used through their controls.
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/ads/AdOverlay.h"
#include "kits/ads/BannerAd.h"
#include "kits/ads/HouseAds.h"
#include "kits/ads/InterstitialAd.h"
#include "kits/ads/SecondNetwork.h"
#include "tests/kits/ads/AdsTestSupport.h"

using ads::AdOverlay;
using ads::SecondNetwork;
using Result = ads::SecondNetwork::ShowResult;

namespace {

// Here adverts do not end by themselves as they do headless: each one stays open until a test
// presses one of its buttons, and the waits are in real seconds.
class AdOverlayTest : public adstest::AdsTest {
protected:
    AdOverlayTest() {
        settings().onScreen = true;
        engine::AudioListener::ResetForTests();
        engine::Application::ResetForTests();
        engine::Application::setPersistentDataPath(dir.path());
        SecondNetwork::Initialize("game-1", false);
        Step(2);
    }
    // A test may end with an advert still open, as OneFullScreenAdvertAtATime does. Resetting the
    // listener keeps a silenced game from reaching the next test.
    ~AdOverlayTest() override { engine::AudioListener::ResetForTests(); }

    // The overlay is there as soon as Show returns, so it can be read without stepping a frame.
    // The result is recorded later, when the player ends the video.
    AdOverlay* ShowVideo() {
        SecondNetwork::Show(SecondNetwork::kRewardedPlacement, {[this](Result r) { results.push_back(r); }});
        return AdOverlay::current();
    }
    // Also false for a missing button, so a control that was never built counts as not shown.
    static bool Shows(const engine::Button* b) { return b && b->gameObject().activeInHierarchy(); }

    std::vector<Result> results;
};

// The close button is tried at 1.5 seconds, when the press is refused, and at 2.1, when it is
// accepted. The install button works during the wait and does not end the advert, which is why
// left is recorded before closed.
TEST_F(AdOverlayTest, AnInterstitialCanBeClosedOnlyAfterTwoSecondsAndLeadsToTheStore) {
    auto interstitial = ads::InterstitialAd::Create("unit/1");
    interstitial->events.closed.Subscribe([this] { events.push_back("closed"); });
    interstitial->events.leftApplication.Subscribe([this] { events.push_back("left"); });
    interstitial->LoadAd(ads::AdRequest());
    Step();
    interstitial->Show();
    AdOverlay* overlay = AdOverlay::current();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(engine::AudioListener::pause()) << "the game is silent under the advert";

    StepRealSeconds(1.5);
    EXPECT_FALSE(overlay->closeButton->Press()) << "not closable yet";
    overlay->installButton->Press();
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(), settings().storePage + overlay->presentation().ad->package);
    StepRealSeconds(0.6);
    EXPECT_TRUE(overlay->closeButton->Press());
    Step();
    EXPECT_EQ(AdOverlay::current(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"left", "closed"}));
    EXPECT_FALSE(engine::AudioListener::pause()) << "the sound comes back";
}

TEST_F(AdOverlayTest, ARewardedVideoRunsFiveRealSecondsEvenInAPausedGameThenOffersClose) {
    // At this scale five real seconds are only 0.005 seconds of game time, so a countdown on
    // scaled time would not finish within the test.
    engine::Time::setTimeScale(0.001f);
    AdOverlay* overlay = ShowVideo();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(Shows(overlay->skipButton.get()));
    EXPECT_FALSE(Shows(overlay->closeButton.get()));
    StepRealSeconds(4.9);
    EXPECT_FALSE(overlay->videoDone());
    // Brings the total to 5.1 seconds, just past the end of the video; at 4.9 it was still
    // running. The skip and close buttons swap at that point.
    StepRealSeconds(0.2);
    EXPECT_TRUE(overlay->videoDone());
    EXPECT_FALSE(Shows(overlay->skipButton.get()));
    ASSERT_TRUE(Shows(overlay->closeButton.get()));
    EXPECT_TRUE(results.empty()) << "the result comes when the player closes the video";
    overlay->closeButton->Press();
    Step();
    EXPECT_EQ(results, std::vector<Result>{Result::Finished});
}

// Ending the video early gives Skipped and not Finished, and the overlay is gone one frame after
// the press.
TEST_F(AdOverlayTest, SkippingAVideoEndsItWithoutAReward) {
    AdOverlay* overlay = ShowVideo();
    ASSERT_NE(overlay, nullptr);
    StepRealSeconds(2);
    overlay->skipButton->Press();
    Step();
    EXPECT_EQ(results, std::vector<Result>{Result::Skipped});
    EXPECT_EQ(AdOverlay::current(), nullptr);
}

TEST_F(AdOverlayTest, OneFullScreenAdvertAtATime) {
    ASSERT_NE(ShowVideo(), nullptr);
    SecondNetwork::Show(SecondNetwork::kDefaultPlacement, {[this](Result r) { results.push_back(r); }});
    Step();
    // The one result belongs to the second request. The video that is still open has reported
    // nothing yet.
    EXPECT_EQ(results, std::vector<Result>{Result::Failed});
    EXPECT_TRUE(SecondNetwork::IsReady()) << "the refused advert stays for later";
}

TEST_F(AdOverlayTest, ABannerIsAStripAtTheTopThatLeadsToTheStoreAndMarksTestAdverts) {
    // A fixed height gives the position check below its meaning. Screen y grows upwards, so on a
    // 720 pixel high screen a value above 600 lies within the top 120 pixels.
    engine::Screen::SetResolution(1280, 720);
    auto banner = ads::BannerAd::Create("unit/banner", ads::AdSize::Standard, ads::AdPosition::Top);
    banner->events.leftApplication.Subscribe([this] { events.push_back("left"); });
    // a request naming this device (in other letters) gets test adverts
    std::string self = engine::Application::deviceUniqueIdentifier();
    for (char& c : self) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    banner->LoadAd(ads::AdRequest().AddTestDevice(self));
    banner->Show();
    Step();
    engine::Button* strip = nullptr;
    bool testMark = false;
    // The strip is looked up by its object's name and the test mark by its exact text, so renaming
    // either in the overlay breaks this test.
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
        if (b->gameObject().name == "Strip") strip = b;
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>()) testMark |= t->text == "Test Ad";
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(testMark);
    auto rect = strip->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    ASSERT_TRUE(rect);
    EXPECT_GT(rect->y, 600) << "at the top of the screen";
    strip->Press();
    EXPECT_EQ(events, std::vector<std::string>{"left"});
    banner->Hide();
    Step();
    // No button of any kind may be left, so hiding must take the whole strip out of reach and not
    // just stop drawing it.
    EXPECT_TRUE(engine::FindObjectsOfType<engine::Button>().empty());
}

}  // namespace
