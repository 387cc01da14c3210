/*
 * Builds and runs full-screen adverts, and builds the banner strip, from ordinary interface
 * objects on their own canvases. Open creates the overlay, Build lays out its controls, and Update
 * then advances elapsed_ and redraws from it. Close and Skip both finish through End, which gives
 * the sound back, destroys the canvas and reports to AdProvider; ended_ keeps that to one time.
 * The handle in shown and the frame in lastClosedFrame are shared by the whole program and tell
 * whether an advert covers the game. A banner touches neither.
 */
#include "kits/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/ads/AdProvider.h"
#include "kits/ads/AdSettings.h"
#include "kits/ads/HouseAd.h"
#include "kits/ads/HouseAdArt.h"

namespace ads {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr int kInterfaceLayer = 5;
constexpr int kFullScreenOrder = 1000, kBannerOrder = 900;
const Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f}, kBottomLeft{0, 0}, kBottomRight{1, 0},
    kRight{1, 0.5f};
// A 16:9 frame, so the 640 by 360 poster keeps its shape when enlarged 1.75 times (640 * 1.75 =
// 1120, 360 * 1.75 = 630).
const Vector2 kFrameSize{1120, 630};
// the vehicle parks clear of the install control of the end card
constexpr float kVehicleFrom = 30, kVehicleTo = 1120 - 352 - 330;
const Color kBadge{1.0f, 0.82f, 0.1f, 1}, kInstall{0.15f, 0.65f, 0.25f, 1}, kControl{0.1f, 0.1f, 0.12f, 0.9f};

engine::Ref<AdOverlay>& shown() {
    static engine::Ref<AdOverlay> overlay;
    return overlay;
}

int& lastClosedFrame() {
    // -1 matches no frame number, so coversScreen reports no recent close before the first one.
    static int frame = -1;
    return frame;
}

GameObject* Element(engine::Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* o = parent.gameObject().scene().CreateGameObject(name, &parent);
    o->layer = kInterfaceLayer;
    o->AddComponent<engine::RectTransform>()->Place(anchor, position, size);
    return o;
}

engine::Image* Picture(engine::Transform& parent, const std::string& name, Color color, Vector2 anchor, Vector2 position,
                       Vector2 size) {
    auto* image = Element(parent, name, anchor, position, size)->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Text* Label(engine::Transform& parent, const std::string& name, const std::string& text, int fontSize, Color color,
                    Vector2 anchor, Vector2 position, Vector2 size, engine::TextAnchor align = engine::TextAnchor::MiddleLeft) {
    auto* t = Element(parent, name, anchor, position, size)->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->fontStyle = engine::FontStyle::Bold;
    t->raycastTarget = false;
    return t;
}

// Makes a picture that is also a button, with a centred caption as its child. captionOut hands
// back the caption for a control whose text changes later.
engine::Button* Control(engine::Transform& parent, const std::string& name, const std::string& caption, Color color,
                        Vector2 anchor, Vector2 position, Vector2 size, engine::Text** captionOut = nullptr) {
    engine::Image* back = Picture(parent, name, color, anchor, position, size);
    auto* button = back->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(back);
    engine::Text* text = Label(back->gameObject().transform(), "Caption", caption, 30, Color::white(), kCentre, {0, 0}, size,
                               engine::TextAnchor::MiddleCenter);
    if (captionOut) *captionOut = text;
    return button;
}

GameObject* OverlayCanvas(const std::string& name, int order) {
    GameObject* o = engine::CurrentScene().CreateGameObject(name);
    o->layer = kInterfaceLayer;
    o->AddComponent<engine::Canvas>()->sortingOrder = order;
    o->AddComponent<engine::RectTransform>();
    engine::DontDestroyOnLoad(o);
    return o;
}

// The "Ad" mark every advert carries (a test advert says so).
void Badge(engine::Transform& parent, bool testAd, Vector2 anchor, Vector2 position) {
    const Vector2 size{testAd ? 110.0f : 56.0f, 32};
    engine::Image* back = Picture(parent, "AdBadge", kBadge, anchor, position, size);
    Label(back->gameObject().transform(), "Text", testAd ? "Test Ad" : "Ad", 20, Color::black(), kCentre, {0, 0}, size,
          engine::TextAnchor::MiddleCenter);
}

void Titles(engine::Transform& frame, const HouseAd& ad, float scale) {
    // a shade behind the words, so they read over bright skies and snow
    Picture(frame, "TitleShade", Color(0, 0, 0, 0.45f), kTopLeft, {20 * scale, -28 * scale}, {940 * scale, 150 * scale})
        ->raycastTarget = false;
    Label(frame, "Title", ad.name, static_cast<int>(60 * scale), Color::white(), kTopLeft, {40 * scale, -40 * scale},
          {900 * scale, 80 * scale});
    Label(frame, "Tagline", ad.tagline, static_cast<int>(32 * scale), Color::white(), kTopLeft, {40 * scale, -115 * scale},
          {900 * scale, 50 * scale});
}

}  // namespace

AdOverlay* AdOverlay::current() { return shown().get(); }

// The frame test is needed because a key press stays readable for the whole frame: after Escape
// closes an advert, the game's own key handling may still run and see it.
bool AdOverlay::coversScreen() { return current() || lastClosedFrame() == engine::Time::frameCount(); }

AdOverlay* AdOverlay::Open(Presentation presentation) {
    if (!presentation.ad) return nullptr;
    GameObject* canvas = OverlayCanvas("Advert: " + presentation.ad->name, kFullScreenOrder);
    auto* overlay = canvas->AddComponent<AdOverlay>();
    // the keys move between the advert's controls only, never to the game beneath
    canvas->AddComponent<engine::FocusScope>();
    // Build reads presentation_, so this comes first. The parameter has been moved from and must
    // not be used below.
    overlay->presentation_ = std::move(presentation);
    overlay->Build();
    shown() = engine::Ref<AdOverlay>(overlay);
    // The earlier state is read before the pause, so sound that was already paused stays paused
    // after the advert.
    overlay->soundWasPaused_ = engine::AudioListener::pause();
    engine::AudioListener::setPause(true);
    // Called last, so a listener already finds the finished overlay through current, with the
    // sound held.
    if (overlay->presentation_.opened) overlay->presentation_.opened();
    return overlay;
}

void AdOverlay::Build() {
    const HouseAd& ad = *presentation_.ad;
    engine::Transform& root = transform();
    Picture(root, "Backdrop", Color(0, 0, 0, 0.94f), kCentre, {0, 0}, {4000, 4000});
    const bool video = presentation_.kind == AdKind::RewardedVideo;
    engine::Image* poster = Picture(root, "Poster", Color::white(), kCentre, {0, 0}, kFrameSize);
    // The last argument is false for a video, which lays its own moving vehicle over the poster;
    // the banner does the same with a still one.
    poster->sprite = HouseAdArt::Poster(ad, 640, 360, !video);
    engine::Transform& frame = poster->gameObject().transform();
    Titles(frame, ad, 1);
    Badge(frame, presentation_.testAd, kBottomLeft, {20, 24});
    installButton = engine::Ref<engine::Button>(
        Control(frame, "Install", "INSTALL", kInstall, kBottomRight, {-40, 40}, {280, 84}));
    installButton->onClick.Subscribe([this] { FollowToStore(); }, this);
    engine::Text* caption = nullptr;
    closeButton = engine::Ref<engine::Button>(Control(root, "Close", "", kControl, kTopRight, {-24, -24}, {150, 64}, &caption));
    closeCaption_ = engine::Ref<engine::Text>(caption);
    closeButton->onClick.Subscribe([this] { Close(); }, this);
    if (video) {
        BuildVideo(frame);
    } else {
        // the whole picture leads to the store, as the install control does
        auto* tap = poster->gameObject().AddComponent<engine::Button>();
        tap->targetGraphic = engine::Ref<engine::Graphic>(poster);
        tap->onClick.Subscribe([this] { FollowToStore(); }, this);
    }
    // Enter presses the close (or skip) control, never the store by surprise
    if (auto* scope = gameObject().GetComponent<engine::FocusScope>()) {
        if (video) scope->order.push_back(engine::Ref<engine::Selectable>(skipButton.get()));
        scope->order.push_back(engine::Ref<engine::Selectable>(closeButton.get()));
    }
    // Sets the state before any Update: a video's close control is hidden, an interstitial's is
    // locked while time remains.
    Refresh();
}

void AdOverlay::BuildVideo(engine::Transform& frame) {
    const HouseAd& ad = *presentation_.ad;
    engine::Image* vehicle = Picture(frame, "Vehicle", Color::white(), kBottomLeft, {kVehicleFrom, 88}, {352, 176});
    vehicle->sprite = HouseAdArt::Vehicle(ad, 176, 88);
    vehicle->raycastTarget = false;
    vehicle_ = engine::Ref<engine::RectTransform>(vehicle->rectTransform());
    Picture(frame, "ProgressBack", Color(0, 0, 0, 0.6f), kBottomLeft, {0, 0}, {kFrameSize.x, 12});
    engine::Image* bar = Picture(frame, "Progress", kBadge, kBottomLeft, {0, 0}, {kFrameSize.x, 12});
    bar->type = engine::ImageType::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->raycastTarget = false;
    progress_ = engine::Ref<engine::Image>(bar);
    status_ = engine::Ref<engine::Text>(Label(transform(), "Status", "", 30, Color::white(), kTopLeft, {30, -30}, {700, 56}));
    // Has the same corner and size as the close control. UpdateVideo keeps just one of the two
    // active: skip before the reward, close after it.
    skipButton = engine::Ref<engine::Button>(Control(transform(), "Skip", "SKIP", kControl, kTopRight, {-24, -24}, {150, 64}));
    skipButton->onClick.Subscribe([this] { Skip(); }, this);
    installButton->gameObject().SetActive(false);  // the end card offers it
}

// A video is freed by the earned reward, not directly by the clock. An interstitial goes by time:
// with closableAfter at 5, it is locked at 4.9 seconds and open at 5.
bool AdOverlay::closable() const {
    if (presentation_.kind == AdKind::RewardedVideo) return rewardEarned_;
    return elapsed_ >= AdSettings::current().closableAfter;
}

void AdOverlay::Update() {
    elapsed_ += engine::Time::unscaledDeltaTime();
    Refresh();
    // Comes after Refresh, so a video whose reward is earned in this frame can also be closed in
    // it. Before that the key does nothing to a video; it does not skip.
    if (engine::Input::GetButtonDown("Cancel")) Close();
}

void AdOverlay::Refresh() {
    if (presentation_.kind == AdKind::RewardedVideo)
        UpdateVideo();
    else
        UpdateInterstitial();
}

void AdOverlay::UpdateInterstitial() {
    const bool open = closable();
    if (auto* b = closeButton.get()) b->interactable = open;
    const float left = AdSettings::current().closableAfter - elapsed_;
    // Rounded up, so the countdown does not show 0 while the control is locked: with closableAfter
    // at 5 and 3.2 seconds gone, the 1.8 left reads 2.
    if (auto* t = closeCaption_.get()) t->text = open ? "CLOSE" : std::to_string(static_cast<int>(std::ceil(left)));
}

void AdOverlay::UpdateVideo() {
    const float length = AdSettings::current().videoSeconds;
    // The overlay stays open after the end while elapsed_ still grows; the clamp keeps the bar
    // full and the vehicle parked.
    const float t = std::clamp(elapsed_ / length, 0.0f, 1.0f);
    if (auto* bar = progress_.get()) bar->setFillAmount(t);
    if (auto* v = vehicle_.get()) {
        // Sways 3 units up and down, nearly three times a second (18 / 6.28 = 2.87), and goes on
        // after the end. Halfway through the video, x is 30 + 0.5 * (438 - 30) = 234.
        const float bob = 3 * std::sin(elapsed_ * 18);
        // across the picture from its left edge
        v->anchoredPosition = {kVehicleFrom + t * (kVehicleTo - kVehicleFrom), 88 + bob};
    }
    // Runs once: rewardEarned_ is set before the callback, so later updates do not pay again. The
    // reward is paid when the video ends, not when it is closed, and from here on Skip is refused.
    if (!rewardEarned_ && elapsed_ >= length) {
        rewardEarned_ = true;
        if (presentation_.rewarded) presentation_.rewarded();
        if (auto* s = skipButton.get()) s->gameObject().SetActive(false);
        if (auto* i = installButton.get()) i->gameObject().SetActive(true);
    }
    if (auto* c = closeButton.get()) c->gameObject().SetActive(rewardEarned_);
    if (auto* c = closeCaption_.get()) c->text = "CLOSE";
    // With a length of 15 and 4.2 seconds gone, 10.8 becomes 11. After the end the number is no
    // longer shown.
    const int left = static_cast<int>(std::ceil(length - elapsed_));
    if (auto* s = status_.get()) s->text = rewardEarned_ ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
}

// The close control and the back key both come here, so the check does not rest on the button's
// state. For a video, Finished therefore means that the reward was earned.
void AdOverlay::Close() {
    if (ended_ || !closable()) return;
    End(presentation_.kind == AdKind::RewardedVideo ? AdEnd::Finished : AdEnd::Closed);
}

// Refused once the reward is earned, so a paid video is not reported as Skipped.
void AdOverlay::Skip() {
    if (ended_ || presentation_.kind != AdKind::RewardedVideo || rewardEarned_) return;
    End(AdEnd::Skipped);
}

// Leaves the advert open, so it still has to be closed afterwards, and each use reports
// leftApplication again.
void AdOverlay::FollowToStore() {
    if (ended_) return;
    engine::Application::OpenURL(AdSettings::current().storePage + presentation_.ad->package);
    if (presentation_.leftApplication) presentation_.leftApplication();
}

// ended_ is set first: a further Close or Skip is then ignored, and OnDestroy leaves the sound
// alone. The provider is told last, when the sound is back and the closing frame recorded.
void AdOverlay::End(AdEnd end) {
    ended_ = true;
    lastClosedFrame() = engine::Time::frameCount();
    engine::AudioListener::setPause(soundWasPaused_);
    engine::Destroy(&gameObject());
    AdProvider::Ended(presentation_, end);
}

void AdOverlay::OnDestroy() {
    // taken away without an end (the game is closing): the sound comes back all the same
    if (!ended_) engine::AudioListener::setPause(soundWasPaused_);
}

// The strip has no close control and current does not track it, so the returned canvas is the
// caller's handle for taking it down.
GameObject* AdOverlay::OpenBanner(const HouseAd& ad, bool testAd, std::function<void()> clicked) {
    GameObject* canvas = OverlayCanvas("Advert Banner: " + ad.name, kBannerOrder);
    const Vector2 size{600, 94};
    engine::Image* strip = Picture(canvas->transform(), "Strip", Color::white(), kTop, {0, -6}, size);
    strip->sprite = HouseAdArt::Poster(ad, 600, 94, false);
    engine::Transform& s = strip->gameObject().transform();
    engine::Image* vehicle = Picture(s, "Vehicle", Color::white(), kBottomLeft, {14, 6}, {130, 65});
    vehicle->sprite = HouseAdArt::Vehicle(ad, 130, 65);
    Picture(s, "TitleShade", Color(0, 0, 0, 0.45f), kTopLeft, {150, -4}, {320, 86})->raycastTarget = false;
    Label(s, "Title", ad.name, 30, Color::white(), kTopLeft, {160, -6}, {330, 44});
    Label(s, "Tagline", ad.tagline, 18, Color::white(), kTopLeft, {160, -50}, {330, 34});
    Badge(s, testAd, kTopLeft, {4, -4});
    engine::Image* install = Picture(s, "Install", kInstall, kRight, {-12, 0}, {110, 56});
    Label(install->gameObject().transform(), "Caption", "INSTALL", 20, Color::white(), kCentre, {0, 0}, {110, 56},
          engine::TextAnchor::MiddleCenter);
    auto* tap = strip->gameObject().AddComponent<engine::Button>();
    tap->targetGraphic = engine::Ref<engine::Graphic>(strip);
    // Worked out now and copied into the listener, so a later tap does not need ad to be still
    // alive.
    const std::string store = AdSettings::current().storePage + ad.package;
    tap->onClick.Subscribe([store, clicked = std::move(clicked)] {
        engine::Application::OpenURL(store);
        if (clicked) clicked();
    });
    return canvas;
}

}  // namespace ads
