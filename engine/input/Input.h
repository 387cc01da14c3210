#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A press or release of a mouse button, kept for the interface layer until it takes it, so a
// click is never lost whatever order the frame's systems run in.
struct PointerEvent {
    int button = 0;
    bool down = false;
    Vector2 position;
};

// What the player is pressing, read by game code during a frame:
// - keys: held (GetKey), went down in this frame (GetKeyDown), went up in this frame (GetKeyUp);
// - virtual buttons by name ("Fire1", "Fire2", "Fire3", "Jump", "Submit", "Cancel");
// - axes by name: "Horizontal" (arrows, A/D, left stick), "Vertical" (arrows, W/S, left stick),
//   "Mouse X", "Mouse Y", "Mouse ScrollWheel"; GetAxis eases keyboard input in and out,
//   GetAxisRaw does not;
// - the pointer in screen pixels (origin bottom-left, y up), its buttons, touches, one gamepad.
//
// The window layer and scripted input feed it through the Feed functions. A feed that arrives
// between frames counts for the next frame; one that arrives during a frame (after the input
// system's frame start) counts at once, so nothing pressed is ever missed.
class Input {
public:
    // Keys.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed in this frame; backspace appears as '\b' and return as '\n'.
    static const std::string& inputString();

    // Virtual buttons. An unknown name logs one error and reads as not pressed.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Adds or replaces a virtual button.
    static void DefineButton(const std::string& name, std::vector<KeyCode> keys,
                             std::vector<GamepadButton> gamepadButtons = {});

    // Axes, -1..1. An unknown name logs one error and reads 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    // Holds an axis at a value (a scripted stick) until cleared.
    static void SetAxisOverride(std::string_view name, float value);
    static void ClearAxisOverride(std::string_view name);

    // Pointer.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Touches.
    static int touchCount();
    static Touch GetTouch(int index);

    // The device's accelerometer in g along the screen's axes (x right, y up; a phone lying flat
    // reads (0, 0, -1)), present only where the platform reports one.
    static bool accelerometerPresent();
    static Vector3 acceleration();

    // The first gamepad.
    static bool gamepadConnected();
    static float GetGamepadAxis(GamepadAxis axis);
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);

    // Feeds from the window layer or a script.
    static void FeedKey(KeyCode key, bool down);
    static void FeedText(std::string_view utf8);
    static void FeedMousePosition(Vector2 position);
    static void FeedMouseButton(int button, bool down);
    static void FeedScroll(Vector2 delta);
    static void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void FeedGamepadConnected(bool connected);
    static void FeedGamepadAxis(GamepadAxis axis, float value);
    static void FeedGamepadButton(GamepadButton button, bool down);
    // A reading of the accelerometer (which is then present), in g.
    static void FeedAcceleration(Vector3 g);

    // For the interface layer: pointer presses and typed text since it last asked.
    static std::vector<PointerEvent> TakePointerEvents();
    static std::string TakeTypedText();

    // Nothing pressed, default buttons and axes, no overrides, no queued feeds.
    static void ResetForTests();

private:
    friend class InputSystem;
    // Frame start: clears what lasted one frame, then applies the queued feeds.
    static void BeginFrame(float unscaledDeltaTime);
    // After the feeds and scripted input of the frame start: eases the axes.
    static void UpdateAxes(float unscaledDeltaTime);
    static void EndFrame();
};

}  // namespace engine
