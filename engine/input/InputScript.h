#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

// Input written in advance for headless runs and tests: each action happens at the start of
// the frame whose number (Time::frameCount()) is given, through the same feeds the window
// uses. An action for a frame already past happens at the next frame start.
class InputScript {
public:
    // The number of the frame the next Tick will run.
    static int NextFrame();

    static void PressKey(int frame, KeyCode key);
    static void ReleaseKey(int frame, KeyCode key);
    // Down at `frame`, up at the frame after.
    static void TapKey(int frame, KeyCode key);
    static void TypeText(int frame, std::string text);

    static void MoveMouse(int frame, Vector2 position);
    static void PressMouse(int frame, Vector2 position, int button = 0);
    static void ReleaseMouse(int frame, Vector2 position, int button = 0);
    // Pointer to `position` and down at `frame`, up at the frame after.
    static void Click(int frame, Vector2 position, int button = 0);

    // Holds a named axis at `value` from `frame` on; ClearAxis gives it back to the devices.
    static void SetAxis(int frame, std::string name, float value);
    static void ClearAxis(int frame, std::string name);
    static void SetGamepadAxis(int frame, GamepadAxis axis, float value);
    static void PressGamepadButton(int frame, GamepadButton button);
    static void ReleaseGamepadButton(int frame, GamepadButton button);

    // Reads a script, one action a line, frames counted from `firstFrame`:
    //   <frame> press|release|tap <Key>       e.g. "120 tap Escape"
    //   <frame> type <text...>
    //   <frame> mouse <x> <y>
    //   <frame> click|down|up <x> <y> [button]
    //   <frame> axis <Axis name...> <value>   e.g. "10 axis Horizontal -1"
    //   <frame> clearaxis <Axis name...>
    // Blank lines and lines starting with '#' are skipped. On a bad line nothing is scheduled,
    // false is returned and `error` names the line.
    static bool Load(std::string_view text, int firstFrame, std::string* error = nullptr);

    static size_t pendingCount();
    static void Clear();

    // Called by the input system at each frame start.
    static void ApplyDue(int frame);

private:
    static void At(int frame, std::function<void()> action);
};

}  // namespace engine
