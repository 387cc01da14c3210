// The pause panel of a single race in the window: Escape opens it over a frozen match, a click
// on Resume lets the race go on.
#include <cstdlib>
#include <string>

#include "app/gravelmaw/HeadlessDirector.h"
#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/PauseControl.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "render/Screenshot.h"
#include "tests/render/RaceFromTheMenu.h"
#include "tests/render/WindowFixture.h"

using namespace rendertest;

namespace {

class PauseWindow : public WindowFixture {};

// An upper limit, so that a race that never starts still ends the run. Otherwise the Quit at the
// end of the script comes first.
constexpr long long kMaxFrames = 2400;

// Null while there is no vehicle manager or no player truck, as may be the case in the early
// frames, so callers ask anew each frame.
vehicle::CarController* PlayerTruck() {
    auto* cars = vehicle::VehicleSceneManager::Instance();
    return cars ? cars->activePlayerVehicle.get() : nullptr;
}

// Inactive objects are searched too, so a closed panel is still found and can be seen to be
// closed. The first match wins, and null means there is none.
engine::GameObject* Named(const std::string& name) {
    for (engine::RectTransform* r : engine::FindObjectsOfType<engine::RectTransform>(true))
        if (r->gameObject().name == name) return &r->gameObject();
    return nullptr;
}

// Pixels of the panel's amber title in its rectangle.
int TitleInk(const Picture& shot) {
    // The title is found by its text, even on an inactive object. Without a title, or without a
    // screen rectangle for it, the count is 0.
    engine::GameObject* title = nullptr;
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>(true))
        if (t->text == "PAUSED") title = &t->gameObject();
    auto rect = title ? title->GetComponent<engine::RectTransform>()->ScreenRect() : std::nullopt;
    return rect ? shot.Count(*rect, engine::Color(1.0f, 0.78f, 0.2f, 1), 0.15f) : 0;
}

TEST_F(PauseWindow, ThePanelShowsOverAFrozenMatchAndResumeLetsItGoOn) {
    StartRaceFromTheMenu();

    struct Seen {
        // The values below zero mark what was never measured: an ink count left at -1 fails the
        // check for more than 300.
        int inkPaused = -1, inkResumed = -1;
        float movedWhilePaused = -1, movedAfterResume = -1;
        float scalePaused = -1, scaleResumed = -1;
        bool panelOpen = false, panelClosed = false;
    } seen;
    // The frame at which the truck first went faster than 20, or -1 before that. The script below
    // counts its frames from here.
    long long racingSince = -1;
    // Where the truck stood at the start of the stretch being measured; it is taken once for the
    // pause and again for the time after it.
    engine::Vector3 at;
    render::WindowOptions o = Options(kMaxFrames);
    o.afterFrame = [&](long long frame) {
        vehicle::CarController* car = PlayerTruck();
        // Set only once, so the truck's slowing down later does not restart the script. Waiting
        // for speed gives the pause something to stop.
        if (racingSince < 0 && car && car->speed() > 20) racingSince = frame;
        if (racingSince < 0 || !car) return;
        const long long t = frame - racingSince;
        engine::GameObject* panel = Named("PausePanel");
        // Pressed on one frame and released on the next, so that Escape counts as a single press.
        if (t == 10) engine::Input::FeedKey(engine::KeyCode::Escape, true);
        if (t == 11) engine::Input::FeedKey(engine::KeyCode::Escape, false);
        // The pause gets nine frames to take hold before the position is noted, so movement from
        // before it is not counted.
        if (t == 20) at = car->transform().position();
        if (t == 80) {
            seen.panelOpen = panel && panel->activeInHierarchy();
            seen.scalePaused = engine::Time::timeScale();
            seen.movedWhilePaused = engine::Vector3::Distance(car->transform().position(), at);
            Picture shot = Grab();
            seen.inkPaused = TitleInk(shot);
            if (std::getenv("GM_KEEP_SHOTS")) render::Screenshot::WritePng("pause-window.png", shot.width, shot.height, shot.rgb);
            // the player clicks Resume
            engine::GameObject* resume = Named("ResumeButton");
            auto rect = resume ? resume->GetComponent<engine::RectTransform>()->ScreenRect() : std::nullopt;
            // The click is scripted for the next frame, so everything measured above still belongs
            // to the pause.
            if (rect) engine::InputScript::Click(engine::InputScript::NextFrame(), rect->center());
            // Taken before the click acts, so the distance at frame 140 covers the 60 frames in
            // which the race resumes.
            at = car->transform().position();
        }
        if (t == 140) {
            seen.panelClosed = panel && !panel->activeInHierarchy();
            seen.scaleResumed = engine::Time::timeScale();
            seen.movedAfterResume = engine::Vector3::Distance(car->transform().position(), at);
            seen.inkResumed = TitleInk(Grab());
            // Ends RunWindowed long before the frame limit, once the last measurements are in.
            engine::Application::Quit();
        }
    };
    ASSERT_EQ(render::RunWindowed(o), render::kWindowedOk);
    engine::Application::ResetForTests();
    ASSERT_GE(racingSince, 0) << "the race never got under way";
    EXPECT_TRUE(seen.panelOpen);
    // Time slows to a thousandth instead of stopping, so the truck may still creep, and the next
    // check allows it a small distance instead of none.
    EXPECT_FLOAT_EQ(seen.scalePaused, 0.001f);
    EXPECT_LT(seen.movedWhilePaused, 0.05f) << "a truck at speed stands all but still";
    EXPECT_GT(seen.inkPaused, 300) << "the panel's title is drawn";
    EXPECT_TRUE(seen.panelClosed) << "Resume was clicked";
    // The race runs at a scale of 0.95, so that is the value Resume has to bring back, not 1.
    EXPECT_FLOAT_EQ(seen.scaleResumed, 0.95f);
    EXPECT_GT(seen.movedAfterResume, 2.0f) << "the race goes on";
    // A few pixels are allowed because the race picture behind the panel may hold some of the
    // title's amber.
    EXPECT_LT(seen.inkResumed, 30);
}

}  // namespace
