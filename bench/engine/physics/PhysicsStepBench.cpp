// Cost of one 50 Hz physics step of the driving scene (50 loose bodies and 6 raycast vehicles
// on a 32k-triangle track): bare Bullet, the engine's physics through its system hooks, and a
// whole engine frame holding one step. BM_SameRunRatio steps a bare and an engine world in
// turn and reports engine / bare, so that both see the same machine load.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BareBulletScene.h"
#include "DrivingScene.h"
#include "WrapperScene.h"
#include "engine/physics/Physics.h"

namespace physics_bench {
namespace {

constexpr int kWarmUpSteps = 100;  // the loose bodies land on the track first
constexpr int kStepsPerRun = 2000;

template <class Scene, class StepFn>
void warmUp(Scene& scene, StepFn step) {
    for (int i = 0; i < kWarmUpSteps; ++i) (scene.*step)();
}

void BM_BareBulletStep(benchmark::State& state) {
    BareBulletScene scene;
    warmUp(scene, &BareBulletScene::Step);
    for (auto _ : state) scene.Step();
}

void BM_EnginePhysicsStep(benchmark::State& state) {
    WrapperScene scene;
    warmUp(scene, &WrapperScene::Step);
    for (auto _ : state) scene.Step();
}

void BM_EngineFrameWithOneStep(benchmark::State& state) {
    WrapperScene scene;
    warmUp(scene, &WrapperScene::StepFrame);
    for (auto _ : state) scene.StepFrame();
}

void BM_SameRunRatio(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    BareBulletScene bare;
    WrapperScene engine;
    warmUp(bare, &BareBulletScene::Step);
    warmUp(engine, &WrapperScene::Step);
    double bareSeconds = 0, engineSeconds = 0;
    double barePairs = 0, enginePairs = 0, bareAwake = 0, engineAwake = 0, bareSpeed = 0, engineSpeed = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        bare.Step();
        auto t1 = clock::now();
        engine.Step();
        auto t2 = clock::now();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += std::chrono::duration<double>(t2 - t1).count();
        // The same work on both sides: contacts, bodies in motion, vehicles driving.
        state.PauseTiming();
        barePairs += DrivingScene::TouchingPairs(bare.world());
        enginePairs += DrivingScene::TouchingPairs(engine::Physics::bulletWorld());
        bareAwake += DrivingScene::AwakeBodies(bare.world());
        engineAwake += DrivingScene::AwakeBodies(engine::Physics::bulletWorld());
        bareSpeed += bare.meanVehicleSpeed();
        engineSpeed += engine.meanVehicleSpeed();
        state.ResumeTiming();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["bare_us"] = bareSeconds / n * 1e6;
    state.counters["engine_us"] = engineSeconds / n * 1e6;
    state.counters["ratio"] = engineSeconds / bareSeconds;
    state.counters["bare_pairs"] = barePairs / n;
    state.counters["engine_pairs"] = enginePairs / n;
    state.counters["bare_awake"] = bareAwake / n;
    state.counters["engine_awake"] = engineAwake / n;
    state.counters["bare_kmh"] = bareSpeed / n;
    state.counters["engine_kmh"] = engineSpeed / n;
}

BENCHMARK(BM_BareBulletStep)->Iterations(kStepsPerRun)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnginePhysicsStep)->Iterations(kStepsPerRun)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameWithOneStep)->Iterations(kStepsPerRun)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SameRunRatio)->Iterations(kStepsPerRun)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace physics_bench

BENCHMARK_MAIN();
