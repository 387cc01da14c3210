#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace vehicle {
class MobileButtons;
}

// The on-screen driving controls of a match, for a mouse or fingers: gas and brake always; by
// the steering setting, left and right buttons (0), tilt (1: the accelerometer where there is
// one, otherwise the mouse's place across the screen) or a steering wheel turned by dragging
// it (2), which springs back when let go. It reports to the scene's MobileButtons, which drive
// the player's truck alongside the keyboard and gamepad. Every finger counts, so gas can be
// held while steering.
class OnScreenControls : public engine::Component {
public:
    engine::Ref<engine::GameObject> gasButton, brakeButton, leftButton, rightButton;
    engine::Ref<engine::GameObject> steerButtons;   // shown for the buttons setting
    engine::Ref<engine::GameObject> steeringWheel;  // shown and turned for the wheel setting
    engine::Ref<engine::GameObject> wheelKnob;      // the mark on the wheel's rim: where it is turned to
    engine::Ref<engine::GameObject> tiltSign;       // shown for the tilt setting
    float wheelReturnSpeed = 540;  // degrees a second back to straight once let go

    void Update() override;

    float wheelAngle() const { return wheelAngle_; }

private:
    struct Pointer {
        int id;  // -1 the mouse, else a finger
        engine::Vector2 at;
        bool began;
    };
    void showLayout(int mode);
    void steerWithWheel(vehicle::MobileButtons& buttons, const Pointer* pointers, int count, float dt);
    static float tiltNow(const vehicle::MobileButtons& buttons);

    float wheelAngle_ = 0;
    int wheelGrip_ = -2;  // the pointer turning the wheel (-2: none)
    float gripAngle_ = 0;  // that pointer's angle round the wheel's centre last frame
    bool mouseWasDown_ = false;
    bool held_[4] = {};  // gas, brake, left, right as last passed on
};
