#pragma once
#include "engine/core/EngineSystem.h"

namespace engine {

// Connects Input to the interface: at each frame start, after the input system, it hands the
// pointer's presses, moves, wheel and typed text to the EventSystem, then the navigation keys
// to the UiNavigator, so scripted input and the window's work the same. Resetting the engine resets the screen size and focus.
class UISystem : public EngineSystem {
public:
    // Adds the input system (first) and this one, once.
    static void Install();

    void OnFrameStart() override;
    void OnEngineReset() override;
};

}  // namespace engine
