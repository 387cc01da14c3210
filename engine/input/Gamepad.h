#pragma once

namespace engine {

// The first game controller's sticks and triggers; sticks run -1..1 (up and right positive),
// triggers 0..1.
enum class GamepadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class GamepadButton : int {
    A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);
constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

}  // namespace engine
