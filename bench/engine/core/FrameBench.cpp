// Frame overhead of the engine against a plain loop of virtual calls, and the cost of delayed
// calls as their number grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/testing/EngineFixture.h"

namespace {

long long counter = 0;

class Spinner : public engine::Component {
public:
    __attribute__((noinline)) void Update() override { counter += 1; }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainSpinner : PlainBase {
    int pad[24]{};  // about the size of a component, so both loops touch similar memory
    __attribute__((noinline)) void Update() override { counter += 1; }
};

void BM_EngineFrame(benchmark::State& state) {
    engine::EngineFixture fx;
    for (int i = 0; i < state.range(0); ++i) fx.Create("o")->AddComponent<Spinner>();
    fx.Step();  // Start everything
    for (auto _ : state) engine::Engine::get().RunFrame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_EngineFrame)->Arg(10000);

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> owned;
    std::vector<PlainBase*> list;
    for (int i = 0; i < state.range(0); ++i) {
        owned.push_back(std::make_unique<PlainSpinner>());
        list.push_back(owned.back().get());
    }
    for (auto _ : state)
        for (PlainBase* p : list) {
            benchmark::DoNotOptimize(p);  // keep the call virtual, as the engine's is
            p->Update();
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

class Caller : public engine::Component {
public:
    void Ping() { counter += 1; }
};

// Schedules n delayed calls at random delays within 10 s, then fires them all.
void BM_DelayedCalls(benchmark::State& state) {
    engine::EngineFixture fx;
    auto* c = fx.Create("caller")->AddComponent<Caller>();
    for (auto _ : state) {
        for (long i = 0; i < state.range(0); ++i) c->Invoke(&Caller::Ping, engine::Random::Range(0.0f, 10.0f));
        engine::Engine::get().scheduler().RunDue(1e9);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DelayedCalls)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
