#pragma once
#include <string>

namespace engine {

// A service plugged into the frame order (physics, input, the room client, rendering).
// Hooks run in the order systems were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameStart() {}                 // step 1: poll input and the network
    virtual void OnPhysicsStep(float /*dt*/) {}    // step 2: after the FixedUpdates of a step
    virtual void OnAfterPhysicsStep() {}           // step 2: trigger and collision callbacks
    virtual void OnRender() {}                     // step 5: after the LateUpdates
    virtual void OnEndOfFrame() {}                 // step 6: after pending destroys
    virtual void OnSceneUnloading(const std::string& /*next*/) {}
    virtual void OnSceneLoaded(const std::string& /*name*/) {}
    virtual void OnEngineReset() {}                // tests put the process back to its start
};

}  // namespace engine
