#pragma once
#include "engine/core/EngineSystem.h"

namespace engine {

// Keeps the audio models in step with the engine: resetting the engine puts the master volume,
// the listener pause and the play log back to their start. Sources and the listener install it
// by themselves.
class AudioSystem : public EngineSystem {
public:
    static void Install();
    void OnEngineReset() override;
};

}  // namespace engine
