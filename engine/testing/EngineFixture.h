#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Puts the engine back to process start and steps it deterministically on the virtual clock.
// Usable as a GoogleTest fixture member or base (it has no GoogleTest dependency itself).
class EngineFixture {
public:
    explicit EngineFixture(unsigned seed = 1);
    virtual ~EngineFixture();

    Scene& scene() { return Engine::get().scene(); }
    GameObject* Create(const std::string& name, Transform* parent = nullptr) {
        return scene().CreateGameObject(name, parent);
    }

    // One frame of `realSeconds` (default: the virtual frame of 1/60 s).
    void Step(int frames = 1);
    void StepFrame(double realSeconds);
    // Frames until game time has advanced by at least `seconds`.
    void StepGameSeconds(double seconds);
    // Frames until real time has advanced by at least `seconds`.
    void StepRealSeconds(double seconds);
    // Frames until the condition holds or `maxFrames` ran; returns whether it holds.
    template <class F>
    bool StepUntil(F&& condition, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    // Loads a registered scene right away (a load requested now, then one frame).
    void LoadScene(const std::string& name);
};

}  // namespace engine
