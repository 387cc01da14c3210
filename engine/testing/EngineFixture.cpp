/*
 * Drives the engine for tests by resetting it, with the seed, on construction and again on
 * destruction, and by running whole frames in between.
 */
#include "engine/testing/EngineFixture.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

EngineFixture::EngineFixture(unsigned seed) {
    Engine::get().ResetForTests(seed);
    Application::ResetForTests();
}

EngineFixture::~EngineFixture() { Engine::get().ResetForTests(); }

void EngineFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) Engine::get().RunFrame(Engine::get().virtualFrameSeconds());
}

void EngineFixture::StepFrame(double realSeconds) { Engine::get().RunFrame(realSeconds); }

void EngineFixture::StepGameSeconds(double seconds) {
    // The small tolerance absorbs rounding: sixty frames of 1/60 s may sum to just under 1, which
    // would otherwise cost a 61st frame.
    double end = Time::timeAsDouble() + seconds - 1e-9;
    // Bounds the loop when game time stands still, as the condition alone would then never end it.
    int guard = 0;
    while (Time::timeAsDouble() < end && guard++ < 10000000) Step();
}

void EngineFixture::StepRealSeconds(double seconds) {
    double end = Time::realtimeSinceStartupAsDouble() + seconds - 1e-9;
    int guard = 0;
    while (Time::realtimeSinceStartupAsDouble() < end && guard++ < 10000000) Step();
}

void EngineFixture::LoadScene(const std::string& name) {
    SceneManager::LoadScene(name);
    Step();
}

}  // namespace engine
