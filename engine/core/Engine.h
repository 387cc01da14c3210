#pragma once
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {

// The single engine of the process: the world, its clocks and the frame order.
//   1. frame start (input, network)   2. fixed steps: FixedUpdate, physics, callbacks
//   3. Start, Update                  4. delayed calls, then waiting sequences
//   5. LateUpdate, render             6. pending destroys, then a pending scene load
class Engine {
public:
    static Engine& get();

    Scene& scene() { return scene_; }
    Scheduler& scheduler() { return scheduler_; }
    CoroutineRunner& coroutines() { return coroutines_; }
    long long fixedStepCount() const;

    // Runs one frame of `realSeconds` real duration.
    void RunFrame(double realSeconds);
    // One frame on the engine's clock: the virtual clock (a fixed 1/60 s, no sleeping) unless
    // real time was chosen.
    void Tick();
    void useRealClock(bool on);
    void setVirtualFrameSeconds(double s) { virtualFrame_ = s; }
    double virtualFrameSeconds() const { return virtualFrame_; }

    void AddSystem(std::shared_ptr<EngineSystem> system);
    void RemoveSystem(const EngineSystem* system);
    template <class T>
    T* FindSystem() const {
        for (auto& s : systems_)
            if (auto p = dynamic_cast<T*>(s.get())) return p;
        return nullptr;
    }

    // Puts the engine back to its process-start state: no objects, no pending calls or
    // sequences, clocks at zero, time scale 1, log cleared, random source seeded with `seed`.
    // Registered scenes and templates stay.
    void ResetForTests(unsigned seed = 1);

private:
    Engine() = default;
    void loadPendingScene();

    Scene scene_;
    Scheduler scheduler_;
    CoroutineRunner coroutines_;
    std::vector<std::shared_ptr<EngineSystem>> systems_;
    double virtualFrame_ = 1.0 / 60.0;
    bool realClock_ = false;
    double lastRealStamp_ = -1;
};

// Shorthands used throughout scene code.
inline Scene& CurrentScene() { return Engine::get().scene(); }
inline void Destroy(GameObject* o, float delay = 0) { Engine::get().scene().Destroy(o, delay); }
inline void Destroy(Component* c, float delay = 0) { Engine::get().scene().Destroy(c, delay); }
inline void DontDestroyOnLoad(GameObject* o) { Engine::get().scene().DontDestroyOnLoad(o); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::get().scene().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::get().scene().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
