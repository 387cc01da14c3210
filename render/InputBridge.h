#pragma once
#include <optional>

#include "engine/input/KeyCode.h"

union SDL_Event;
struct _SDL_GameController;

namespace render {

class Window;

// Hands the window's events to the engine's input: keys (by their place on the keyboard, so
// WASD drive on any layout), typed text, the mouse (y flipped: the engine counts from the
// bottom), the wheel and the first game controller through SDL's game-controller mapping.
class InputBridge {
public:
    InputBridge() = default;
    InputBridge(const InputBridge&) = delete;
    InputBridge& operator=(const InputBridge&) = delete;
    ~InputBridge();

    // Starts text input and opens any controller already plugged in.
    void Start();
    // Feeds one event; returns false for events it does not handle (window events).
    bool Feed(const SDL_Event& event, const Window& window);

    static std::optional<engine::KeyCode> KeyFor(int sdlScancode);

private:
    void openController(int deviceIndex);
    void closeController();

    _SDL_GameController* controller_ = nullptr;
    int controllerId_ = -1;
};

}  // namespace render
