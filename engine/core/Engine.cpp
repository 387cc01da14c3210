/*
 * Drives one frame at a time through a fixed order and carries out a requested scene load at its
 * end. Tick takes the frame's duration from the virtual or the steady clock and hands it to
 * RunFrame, which advances the Time clocks before it calls systems, scene, scheduler and
 * coroutines, so they read the values of the current frame. Physics time follows game time in
 * whole fixed steps.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/LayerMask.h"
#include "engine/core/LogSink.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/graphics/QualitySettings.h"

namespace engine {

Engine& Engine::get() {
    static Engine* e = new Engine();  // lives for the process; never destroyed at exit
    return *e;
}

long long Engine::fixedStepCount() const { return Time::fixedStepCount_; }

void Engine::AddSystem(std::shared_ptr<EngineSystem> system) {
    if (system) systems_.push_back(std::move(system));
}

void Engine::RemoveSystem(const EngineSystem* system) {
    std::erase_if(systems_, [&](const auto& s) { return s.get() == system; });
}

void Engine::useRealClock(bool on) {
    realClock_ = on;
    // Forgets the last stamp, so time spent before the switch is not counted as one huge frame.
    lastRealStamp_ = -1;
}

void Engine::Tick() {
    if (!realClock_) {
        RunFrame(virtualFrame_);
        return;
    }
    using clock = std::chrono::steady_clock;
    double now = std::chrono::duration<double>(clock::now().time_since_epoch()).count();
    // A negative stamp means there is no earlier tick to measure from, so that first frame borrows
    // the virtual duration.
    double dt = lastRealStamp_ < 0 ? virtualFrame_ : now - lastRealStamp_;
    lastRealStamp_ = now;
    RunFrame(std::max(0.0, dt));
}

void Engine::RunFrame(double realSeconds) {
    // The copy also keeps a removed system alive until the frame ends; one added by a hook misses
    // the rest of this frame's hooks, apart from those of a scene load.
    auto systems = systems_;  // a hook may add or remove systems

    ++Time::frameCount_;
    Time::unscaledDeltaTime_ = realSeconds;
    Time::unscaledTime_ += realSeconds;
    Time::realtime_ += realSeconds;
    // Only game time is capped and scaled. With the cap at 1/3 s and scale 2, a 0.5 s frame adds
    // about 0.667 s here but 0.5 s to the unscaled clocks.
    double dt = std::min(realSeconds, Time::maximumDeltaTime_) * Time::timeScale_;
    Time::time_ += dt;
    Time::deltaTime_ = dt;

    // 1. input, window and network
    for (auto& s : systems) s->OnFrameStart();

    // 2. fixed steps until physics time has caught up with game time
    while (Time::fixedTime_ + Time::fixedDeltaTime_ <= Time::time_ + 1e-9) {
        // With 1/60 s frames and 0.02 s steps, frame one reaches 0.0167 and runs no step; frame
        // two reaches 0.0333 and runs one.
        Time::fixedTime_ += Time::fixedDeltaTime_;
        Time::inFixed_ = true;
        scene_.RunFixedUpdates();
        for (auto& s : systems) s->OnPhysicsStep(static_cast<float>(Time::fixedDeltaTime_));
        // Raised before the callbacks and the coroutine tick, so both see a count that includes
        // this step.
        ++Time::fixedStepCount_;
        for (auto& s : systems) s->OnAfterPhysicsStep();
        coroutines_.TickFixedStep();
        Time::inFixed_ = false;
    }

    // 3. first frames, then updates
    scene_.RunStarts();
    scene_.RunUpdates();

    // 4. delayed calls, then waiting sequences
    // A hair of tolerance: sixty frames of 1/60 s add up to a little under one second.
    scheduler_.RunDue(Time::time_ + 1e-7);
    coroutines_.TickFrame();

    // 5. late updates and drawing
    scene_.RunLateUpdates();
    for (auto& s : systems) s->OnRender();

    // 6. end of frame
    scene_.ProcessDestroys();
    for (auto& s : systems) s->OnEndOfFrame();
    loadPendingScene();

    double a = 0.2;
    // The first frame seeds the average; after that 0.02 followed by a 0.03 frame gives 0.8 * 0.02
    // + 0.2 * 0.03 = 0.022.
    Time::smoothDeltaTime_ = Time::frameCount_ == 1 ? dt : Time::smoothDeltaTime_ * (1 - a) + dt * a;
}

void Engine::loadPendingScene() {
    std::string name;
    SceneManager::Builder builder;
    if (!SceneManager::TakePendingLoad(name, builder)) return;
    auto systems = systems_;
    for (auto& s : systems) s->OnSceneUnloading(name);
    scene_.Unload(name);
    Time::levelLoadTime_ = Time::time_;
    scene_.BeginConstruction();
    // Without a builder the scene still goes through the full unload and load sequence.
    if (builder) builder(scene_);
    scene_.EndConstruction();
    for (auto& s : systems) s->OnSceneLoaded(name);
    SceneManager::sceneLoaded().Invoke(name);
}

void Engine::ResetForTests(unsigned seed) {
    scene_.Clear();
    scheduler_.Clear();
    coroutines_.Clear();
    SceneManager::ClearPending();
    Time::time_ = Time::deltaTime_ = Time::unscaledTime_ = Time::unscaledDeltaTime_ = Time::realtime_ = 0;
    Time::fixedTime_ = 0;
    Time::fixedDeltaTime_ = 0.02;
    Time::smoothDeltaTime_ = Time::levelLoadTime_ = 0;
    Time::timeScale_ = 1;
    Time::maximumDeltaTime_ = 1.0 / 3.0;
    Time::fixedOwed_ = 0;
    Time::frameCount_ = Time::fixedStepCount_ = 0;
    Time::inFixed_ = false;
    virtualFrame_ = 1.0 / 60.0;
    realClock_ = false;
    LogSink::Clear();
    QualitySettings::ResetForTests();
    Random::InitState(seed);
    // Systems stay registered, and their hooks run last so that they find clocks, log and random
    // source already reset.
    auto systems = systems_;
    for (auto& s : systems) s->OnEngineReset();
}

}  // namespace engine
