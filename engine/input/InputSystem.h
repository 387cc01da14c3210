#pragma once
#include "engine/core/EngineSystem.h"

namespace engine {

// Plugs input into the frame: at each frame start it ends what lasted one frame (keys down or
// up, typed text, scroll), applies the feeds that arrived since, then the scripted input due in
// this frame, and eases the axes. Resetting the engine resets input too.
class InputSystem : public EngineSystem {
public:
    // Adds the system to the engine once; later calls do nothing. Feeding or scripting input
    // installs it by itself.
    static void Install();

    void OnFrameStart() override;
    void OnEndOfFrame() override;
    void OnEngineReset() override;
};

}  // namespace engine
