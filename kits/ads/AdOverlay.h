#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/ads/AdTypes.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace ads {

struct HouseAd;

// A full-screen advert drawn over everything (its own canvas, kept across scene loads):
// - an interstitial: the game's poster, an install control that opens its store page, and a
//   close control that can be used once `closableAfter` seconds have passed;
// - a rewarded video: the game's vehicle driving through its world for `videoSeconds`, a
//   progress bar, a skip control; at the end the reward is earned and a close control appears.
// Time is real time, so a paused game does not stretch the advert. The game's sound is held
// while the advert covers it.
class AdOverlay : public engine::Component {
public:
    // Shows a presentation; nullptr when it has no game.
    static AdOverlay* Open(Presentation presentation);
    // A banner strip at the top of the screen; the whole strip leads to the store.
    static engine::GameObject* OpenBanner(const HouseAd& ad, bool testAd, std::function<void()> clicked);
    // The full-screen advert on screen, or nullptr.
    static AdOverlay* current();
    // An advert covers the screen, or one closed in this frame: the game's own keys (the back
    // key, the pause) leave this frame to the advert.
    static bool coversScreen();

    // The player's controls (also what tests press).
    void Close();          // the close control: an interstitial once closable, a video after its end
    void Skip();           // the skip control of a video: ends it without a reward
    void FollowToStore();  // the install control: leaves for the store page
    bool closable() const;
    bool videoDone() const { return rewardEarned_; }
    float secondsShown() const { return elapsed_; }
    const Presentation& presentation() const { return presentation_; }

    engine::Ref<engine::Button> closeButton, skipButton, installButton;

    // The back key (Escape, a gamepad's B) closes what can be closed; the arrows, Enter and the
    // gamepad move between and press the advert's controls.
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Refresh();
    void BuildVideo(engine::Transform& frame);
    void End(AdEnd end);
    void UpdateInterstitial();
    void UpdateVideo();

    Presentation presentation_;
    float elapsed_ = 0;
    bool ended_ = false, rewardEarned_ = false, soundWasPaused_ = false;
    engine::Ref<engine::Text> closeCaption_, status_;
    engine::Ref<engine::Image> progress_;
    engine::Ref<engine::RectTransform> vehicle_;
};

}  // namespace ads
