#pragma once
#include <optional>

#include "engine/input/KeyCode.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace render {

class Window;

// Hands the window's events to the engine's input: keys (by their place on the keyboard, so
// WASD drive on any layout), typed text, the mouse (y flipped: the engine counts from the
// bottom), the wheel, fingers on a touch screen, the first game controller through SDL's
// game-controller mapping, and the accelerometer where SDL reports one (tilt steering).
class InputBridge {
public:
    InputBridge() = default;
    InputBridge(const InputBridge&) = delete;
    InputBridge& operator=(const InputBridge&) = delete;
    ~InputBridge();

    // Starts text input and opens any controller already plugged in and the accelerometer.
    void Start();
    // Feeds one event; returns false for events it does not handle (window events).
    bool Feed(const SDL_Event& event, const Window& window);

    static std::optional<engine::KeyCode> KeyFor(int sdlScancode);

private:
    void openController(int deviceIndex);
    void closeController();
    void openAccelerometer();

    _SDL_GameController* controller_ = nullptr;
    int controllerId_ = -1;
    _SDL_Sensor* accelerometer_ = nullptr;
};

}  // namespace render
