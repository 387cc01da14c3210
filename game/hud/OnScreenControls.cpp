/*
 * Turns the mouse and the touches into driving input once per frame. Update picks the visible
 * layout from the steering setting, gathers the pointers that are down, and tests them against the
 * pads. Pads are passed on only when they change, while tilt and wheel angle are sent each frame
 * of their mode. The wheel keeps its angle and its gripping pointer between frames, so a drag adds
 * up small turns instead of jumping to the pointer.
 */
#include "game/hud/OnScreenControls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/VehicleSettings.h"

namespace {

constexpr float kRadToDeg = 57.29578f;

// An object that is missing or hidden, itself or through a parent, contains no point. A pad hidden
// while held therefore reads as released.
bool inside(const engine::Ref<engine::GameObject>& o, engine::Vector2 p) {
    if (!o || !o->activeInHierarchy()) return false;
    auto r = engine::RectTransform::ScreenRectOf(*o);
    return r && p.x >= r->x && p.x <= r->x + r->width && p.y >= r->y && p.y <= r->y + r->height;
}

// SetActive is called only on a real change, since this runs every frame.
void show(engine::Ref<engine::GameObject>& o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void OnScreenControls::showLayout(int mode) {
    show(steerButtons, mode == static_cast<int>(vehicle::MobileController::TouchScreen));
    show(steeringWheel, mode == static_cast<int>(vehicle::MobileController::SteeringWheel));
    show(tiltSign, mode == static_cast<int>(vehicle::MobileController::Gyro));
}

// The tilt: the accelerometer's sideways reading, or the mouse's place from the screen's
// middle (full lock at either edge).
float OnScreenControls::tiltNow(const vehicle::MobileButtons& buttons) {
    if (engine::Input::accelerometerPresent()) return engine::Input::acceleration().x;
    float half = std::max(static_cast<float>(engine::Screen::width()) / 2, 1.0f);
    // On a screen 1920 wide, half is 960, so a mouse at x 1440 gives 0.5 and one at x 0 gives -1.
    float across = std::clamp((engine::Input::mousePosition().x - half) / half, -1.0f, 1.0f);
    // Dividing here means that a later multiplication by the sensitivity gives the plain -1 to 1
    // place back. The lower bound of 0.01 keeps a zero setting from dividing by zero.
    return across / std::max(buttons.tiltSensitivity, 0.01f);
}

void OnScreenControls::Update() {
    vehicle::MobileButtons* buttons = vehicle::MobileButtons::Instance();
    if (!buttons) return;
    const int mode = static_cast<int>(buttons->mode());
    // The layout is settled before the pads are tested, because inside() looks at what is visible.
    showLayout(mode);

    std::vector<Pointer> pointers;
    const bool mouseDown = engine::Input::GetMouseButton(0);
    if (mouseDown) {
        engine::Vector3 m = engine::Input::mousePosition();
        // The mouse counts as begun only in the first frame of a press, so dragging it onto the
        // wheel later does not grip it.
        pointers.push_back({-1, {m.x, m.y}, !mouseWasDown_});
    }
    mouseWasDown_ = mouseDown;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        engine::Touch t = engine::Input::GetTouch(i);
        // A lifted finger is left out, so its pad is released in this same frame unless another
        // pointer still holds it.
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
        pointers.push_back({t.fingerId, t.position, t.phase == engine::TouchPhase::Began});
    }
    auto anyIn = [&](const engine::Ref<engine::GameObject>& o) {
        return std::any_of(pointers.begin(), pointers.end(), [&](const Pointer& p) { return inside(o, p.at); });
    };
    // A press or release of a pad is passed on when it happens, so presses others give the
    // controls (a script, another panel) last until the pad itself changes.
    auto report = [](bool now, bool& before, void (vehicle::MobileButtons::*set)(bool), vehicle::MobileButtons& b) {
        if (now != before) (b.*set)(now);
        before = now;
    };
    report(anyIn(gasButton), held_[0], &vehicle::MobileButtons::SetGas, *buttons);
    report(anyIn(brakeButton), held_[1], &vehicle::MobileButtons::SetBrake, *buttons);
    report(anyIn(leftButton), held_[2], &vehicle::MobileButtons::SetLeft, *buttons);
    report(anyIn(rightButton), held_[3], &vehicle::MobileButtons::SetRight, *buttons);
    if (mode == static_cast<int>(vehicle::MobileController::Gyro)) buttons->SetTilt(tiltNow(*buttons));
    if (mode == static_cast<int>(vehicle::MobileController::SteeringWheel))
        steerWithWheel(*buttons, pointers.data(), static_cast<int>(pointers.size()), engine::Time::unscaledDeltaTime());
}

void OnScreenControls::steerWithWheel(vehicle::MobileButtons& buttons, const Pointer* pointers, int count, float dt) {
    auto rect = steeringWheel ? engine::RectTransform::ScreenRectOf(*steeringWheel) : std::nullopt;
    if (!rect) return;
    const engine::Vector2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
    auto angleOf = [&](engine::Vector2 p) { return std::atan2(p.y - centre.y, p.x - centre.x) * kRadToDeg; };
    const Pointer* grip = nullptr;
    // The grip is found by id alone, so the hand may slide off the wheel and go on turning it.
    for (int i = 0; i < count; ++i)
        if (pointers[i].id == wheelGrip_) grip = &pointers[i];
    if (!grip)  // a new hand on the wheel
        for (int i = 0; i < count && !grip; ++i)
            if (pointers[i].began && inside(steeringWheel, pointers[i].at)) {
                grip = &pointers[i];
                wheelGrip_ = grip->id;
                // Starting from the hand's own angle makes the first turn 0, so the wheel does not
                // jump when it is gripped.
                gripAngle_ = angleOf(grip->at);
            }
    if (grip) {
        // turning clockwise (the angle falling) steers right
        float now = angleOf(grip->at), turned = gripAngle_ - now;
        // atan2 jumps between 180 and -180 on the left side of the wheel. Going from 170 to -170
        // gives 340 here, which becomes -20, the short way round.
        if (turned > 180) turned -= 360;
        if (turned < -180) turned += 360;
        gripAngle_ = now;
        wheelAngle_ = std::clamp(wheelAngle_ + turned, -buttons.steeringWheelMaxAngle, buttons.steeringWheelMaxAngle);
    } else {
        wheelGrip_ = -2;
        float back = wheelReturnSpeed * dt;
        // At 540 degrees a second and 60 frames a second, back is 9: a wheel at 30 goes to 21, and
        // one at 5 goes straight to 0 instead of swinging past it.
        wheelAngle_ = std::fabs(wheelAngle_) <= back ? 0 : wheelAngle_ - std::copysign(back, wheelAngle_);
    }
    if (auto* knob = wheelKnob ? wheelKnob->GetComponent<engine::RectTransform>() : nullptr)
        if (auto* ring = steeringWheel->GetComponent<engine::RectTransform>()) {
            // The mark sits at 0.4 of the ring's width from the centre: 80 for a ring 200 wide.
            float r = ring->sizeDelta.x * 0.4f, a = wheelAngle_ / kRadToDeg;
            knob->anchoredPosition = {r * std::sin(a), r * std::cos(a)};  // the mark at the top when straight
        }
    buttons.SetSteeringWheelAngle(wheelAngle_);
}
