// Adverts of our own games as the window draws them: an interstitial that can be closed after
// two seconds, and a rewarded video with its progress bar, both closed by a click.
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "kits/ads/AdOverlay.h"
#include "kits/ads/AdProvider.h"
#include "kits/ads/AdSettings.h"
#include "kits/ads/SecondNetwork.h"
#include "render/Screenshot.h"
#include "tests/render/WindowFixture.h"

using namespace rendertest;
using ads::AdOverlay;
using ads::SecondNetwork;

namespace {

// Puts the advert settings and provider back to their starting state around each test, turns on
// drawing to the screen and sets the load time to zero, so that Show can follow soon after
// Initialize.
class AdvertDrawing : public WindowFixture {
protected:
    void SetUp() override {
        ads::AdSettings::ResetForTests();
        ads::AdProvider::ResetForTests();
        ads::AdSettings::current().onScreen = true;
        ads::AdSettings::current().second.loadSeconds = 0;
    }
    void TearDown() override {
        ads::AdSettings::ResetForTests();
        ads::AdProvider::ResetForTests();
    }
    // Queues a click at the button's centre for the next frame, so its effect shows only in later
    // frames. Does nothing if there is no button or it has no screen rectangle, and the checks on
    // the results then fail.
    static void ClickOn(const engine::Button* button) {
        auto rect = button ? button->gameObject().GetComponent<engine::RectTransform>()->ScreenRect() : std::nullopt;
        if (rect) engine::InputScript::Click(engine::InputScript::NextFrame(), rect->center());
    }
    // Writes pictures only when GM_KEEP_SHOTS is set, so a normal run leaves no files behind.
    static void Keep(const Picture& p, const char* name) {
        if (std::getenv("GM_KEEP_SHOTS")) render::Screenshot::WritePng(name, p.width, p.height, p.rgb);
    }
};

// The yellow progress bar along the bottom of the video.
int ProgressInk(const Picture& p) { return p.Count({80, 40, 1120, 40}, engine::Color(1.0f, 0.82f, 0.1f, 1), 0.1f); }

TEST_F(AdvertDrawing, AnInterstitialAndARewardedVideoAreDrawnOverThePictureAndClosedByClicks) {
    // The starting values are ones the checks at the end reject, so a step that never ran, for
    // instance because no overlay was up, fails the test.
    struct Seen {
        std::size_t posterColours = 0;
        bool closableEarly = true, goneAfterClose = false;
        int progressEarly = -1, progressLate = -1;
        bool closeOfferedAtEnd = false;
        std::vector<SecondNetwork::ShowResult> results;
    } seen;
    // Holds seen by reference, which works because seen is declared in the test body and outlives
    // the RunWindowed call.
    auto record = [&seen](SecondNetwork::ShowResult r) { seen.results.push_back(r); };
    render::WindowOptions o = Options(480);
    o.afterFrame = [&](long long frame) {
        // Looked up again each frame, because the overlay is gone once its advert has been closed.
        AdOverlay* overlay = AdOverlay::current();
        if (frame == 1) SecondNetwork::Initialize("game-1", false);
        if (frame == 3) SecondNetwork::Show(SecondNetwork::kDefaultPlacement, {record});
        // The script counts 60 frames to the second. The interstitial is shown at frame 3, so
        // frame 30 is about half a second in, and the click at frame 140 comes about 2.3 s in,
        // past the two seconds.
        if (frame == 30 && overlay) {
            Picture p = Grab();
            Keep(p, "advert-interstitial.png");
            seen.posterColours = p.DistinctColours();
            seen.closableEarly = overlay->closeButton->IsOperable();
        }
        if (frame == 140 && overlay) ClickOn(overlay->closeButton.get());
        if (frame == 150) {
            // Uses the pointer fetched at the start of this frame, before the next Show can put up
            // a new overlay.
            seen.goneAfterClose = overlay == nullptr;
            SecondNetwork::Show(SecondNetwork::kRewardedPlacement, {record});
        }
        // The video starts at frame 150, so frames 210 and 390 are one and four seconds into it,
        // and frame 460 a little over five.
        if (frame == 210) seen.progressEarly = ProgressInk(Grab());
        if (frame == 390) {
            Picture p = Grab();
            Keep(p, "advert-video.png");
            seen.progressLate = ProgressInk(p);
        }
        if (frame == 460 && overlay) {
            seen.closeOfferedAtEnd = overlay->closeButton->IsOperable();
            Keep(Grab(), "advert-video-end.png");
            ClickOn(overlay->closeButton.get());
        }
    };
    ASSERT_EQ(render::RunWindowed(o), render::kWindowedOk);
    EXPECT_GT(seen.posterColours, 300u) << "the game's poster is drawn";
    EXPECT_FALSE(seen.closableEarly) << "half a second in, the interstitial cannot be closed";
    EXPECT_TRUE(seen.goneAfterClose);
    EXPECT_GT(seen.progressEarly, 1000) << "a second of the video";
    // A bar that grows evenly is four times as long after four seconds as after one; asking for
    // three leaves room for its edges and for blending.
    EXPECT_GT(seen.progressLate, 3 * seen.progressEarly) << "four seconds of it";
    EXPECT_TRUE(seen.closeOfferedAtEnd);
    // One result for each advert, so a callback that ran twice or not at all fails as well.
    EXPECT_EQ(seen.results, (std::vector<SecondNetwork::ShowResult>{SecondNetwork::ShowResult::Finished,
                                                                    SecondNetwork::ShowResult::Finished}));
}

}  // namespace
