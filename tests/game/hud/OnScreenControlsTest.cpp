// The on-screen driving controls: pedals and steering buttons by mouse and fingers at once, tilt
// from the accelerometer or the mouse, and the steering wheel dragged round and let go.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/ProcessStart.h"
#include "game/hud/OnScreenControls.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/VehicleSettings.h"

namespace {

using engine::Input;
using engine::Vector2;

// Builds a full set of controls on a 1280 x 720 canvas, together with the component that turns
// them into driver inputs. A test picks a steering mode, feeds raw mouse, touch or accelerometer
// data, runs frames and then reads the result through In().
class OnScreen : public ::testing::Test, public engine::EngineFixture {
protected:
    OnScreen() {
        ProcessStart::Restore(1);
        engine::UISystem::Install();
        // Everything is created inside one construction block, so the controls have all their
        // references by the time EndConstruction is reached.
        scene().BeginConstruction();
        engine::GameObject* canvas = Create("HUD");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        controls = canvas->AddComponent<OnScreenControls>();
        // 100 x 100 pads: gas and brake bottom right, left and right bottom left, the wheel above
        controls->gasButton = Pad(*canvas, "Gas", {1180, 50});
        // Centred at x 1060 it covers 1010 to 1110, while gas covers 1130 to 1230, so a press on
        // one centre can't count for the other.
        controls->brakeButton = Pad(*canvas, "Brake", {1060, 50});
        // Centred at 640, 360 with the full canvas size, this parent has its corner at 0, 0. The
        // centres given for its two children can therefore be read as screen positions too.
        controls->steerButtons = Pad(*canvas, "SteerButtons", {640, 360}, {1280, 720});
        controls->leftButton = Pad(*controls->steerButtons, "Left", {50, 50});
        controls->rightButton = Pad(*controls->steerButtons, "Right", {170, 50});
        controls->steeringWheel = Pad(*canvas, "Wheel", {150, 300}, {200, 200});
        // Given relative to the wheel, whose corner is at 50, 200, so the knob starts at the
        // wheel's middle, 150, 300 on the screen.
        controls->wheelKnob = Pad(*controls->steeringWheel, "Knob", {100, 100}, {10, 10});
        controls->tiltSign = Pad(*canvas, "Tilt", {640, 600});
        buttons = Create("MobileButtons")->AddComponent<vehicle::MobileButtons>();
        scene().EndConstruction();
    }
    ~OnScreen() override { ProcessStart::Restore(); }

    // Takes a centre, but places by the lower left corner: gas at 1180, 50 with the default size
    // is placed at 1130, 0. The pivot goes to the same corner to match.
    engine::Ref<engine::GameObject> Pad(engine::GameObject& parent, const char* name, Vector2 centre, Vector2 size = {100, 100}) {
        engine::GameObject* o = Create(name, &parent.transform());
        o->AddComponent<engine::RectTransform>()->Place({0, 0}, {centre.x - size.x / 2, centre.y - size.y / 2}, size);
        o->GetComponent<engine::RectTransform>()->pivot = {0, 0};
        return engine::Ref<engine::GameObject>(o);
    }
    // The setting alone changes nothing on the screen yet; the frame that follows gives the
    // controls a chance to show the signs of the new mode.
    void Mode(vehicle::MobileController m) {
        vehicle::VehicleSettings::Instance().setMobileController(static_cast<int>(m));
        Step();
    }
    // The position is fed before the button, so the press lands at the new place and not where the
    // mouse was last. The button stays down until a test releases it, and a frame must run before
    // the press shows in the inputs.
    void MouseDown(Vector2 at) {
        Input::FeedMousePosition(at);
        Input::FeedMouseButton(0, true);
    }
    const vehicle::DriverInputs& In() const { return buttons->inputs(); }

    OnScreenControls* controls = nullptr;
    vehicle::MobileButtons* buttons = nullptr;
};

TEST_F(OnScreen, ThePedalsAndSteerButtonsAnswerTheMouseAndEveryFingerAtOnce) {
    Mode(vehicle::MobileController::TouchScreen);
    EXPECT_TRUE(controls->steerButtons->activeSelf());
    EXPECT_FALSE(controls->steeringWheel->activeSelf());
    // Mouse and finger are both fed before a frame runs, and both stay down for the whole second.
    // The checks look at the settled values and not at how fast they are reached.
    MouseDown({1180, 50});                                              // gas with the mouse
    Input::FeedTouch(3, engine::TouchPhase::Began, {170, 50});          // right with a finger
    StepRealSeconds(1);
    EXPECT_FLOAT_EQ(In().throttle, 1);
    EXPECT_FLOAT_EQ(In().steer, 1);
    EXPECT_FLOAT_EQ(In().brake, 0);
    Input::FeedMouseButton(0, false);
    Input::FeedTouch(3, engine::TouchPhase::Ended, {170, 50});
    // A different finger number from the one just lifted, fed in the same frame as both releases:
    // the brake must come on while gas and steering fall away.
    Input::FeedTouch(4, engine::TouchPhase::Began, {1060, 50});         // brake
    StepRealSeconds(1);
    EXPECT_FLOAT_EQ(In().throttle, 0);
    EXPECT_FLOAT_EQ(In().brake, 1);
    EXPECT_FLOAT_EQ(In().steer, 0) << "let go, the wheels come back";
}

TEST_F(OnScreen, TiltSteersByTheAccelerometerAndWithoutOneByTheMouseAcrossTheScreen) {
    Mode(vehicle::MobileController::Gyro);
    EXPECT_TRUE(controls->tiltSign->activeSelf());
    EXPECT_FALSE(controls->steerButtons->activeSelf());
    struct Case {
        float x;
        float steer;
    };
    // The steer value is the distance from the middle over half the width: 960 gives (960 - 640) /
    // 640 = 0.5, and both edges give full lock.
    for (Case c : {Case{1280, 1}, Case{0, -1}, Case{640, 0}, Case{960, 0.5f}}) {
        Input::FeedMousePosition({c.x, 300});
        Step();
        EXPECT_NEAR(In().steer, c.steer, 0.01f) << "mouse at " << c.x;
    }
    Input::FeedAcceleration({-0.2f, 0, -1});  // tipped to the left: the accelerometer wins
    // The mouse goes to the right edge, which on its own would steer fully right. A result to the
    // left can then come only from the accelerometer.
    Input::FeedMousePosition({1280, 300});
    Step(2);
    EXPECT_NEAR(In().steer, -0.2f * buttons->tiltSensitivity, 0.01f);
}

TEST_F(OnScreen, TheWheelTurnsWithTheDragAndSpringsBackWhenLetGo) {
    Mode(vehicle::MobileController::SteeringWheel);
    EXPECT_TRUE(controls->steeringWheel->activeSelf());
    // grab the rim at the top and drag it a quarter turn clockwise, to the right side
    MouseDown({150, 390});
    // This frame lets the wheel take the press at the top of the rim before the mouse moves, so
    // the turn is counted from there.
    Step();
    const float r = 90;
    // The angle runs clockwise from the top, hence sine for x and cosine for y: 0 degrees is 150,
    // 390 and 90 degrees is 240, 300. Small steps keep the drag on the rim, as a real one would
    // be; 57.29578 turns degrees into radians.
    for (int deg = 0; deg <= 90; deg += 10) {
        float a = static_cast<float>(deg) / 57.29578f;
        Input::FeedMousePosition({150 + r * std::sin(a), 300 + r * std::cos(a)});
        Step();
    }
    EXPECT_NEAR(controls->wheelAngle(), 90, 0.5f);
    EXPECT_NEAR(In().steer, 90 / buttons->steeringWheelMaxAngle, 0.01f);
    auto* knob = controls->wheelKnob->GetComponent<engine::RectTransform>();
    EXPECT_GT(knob->anchoredPosition.x, 70) << "the mark went round to the right";
    Input::FeedMouseButton(0, false);
    // From 90 degrees at 540 a second the way back takes about 0.17 seconds, so a quarter of a
    // second is enough. The exact zero afterwards shows that the wheel stops at straight and
    // doesn't swing past it.
    StepRealSeconds(0.25);
    EXPECT_FLOAT_EQ(controls->wheelAngle(), 0) << "540 degrees a second back to straight";
    EXPECT_FLOAT_EQ(In().steer, 0);
    // a press beside the wheel does not take it
    MouseDown({600, 300});
    Step();
    // Seen from the wheel's centre this move is a turn of about 24 degrees, so a wheel that had
    // taken the press would show it.
    Input::FeedMousePosition({600, 100});
    Step();
    EXPECT_FLOAT_EQ(controls->wheelAngle(), 0);
}

}  // namespace
