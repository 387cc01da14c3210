// Tyre marks: the cost of adding a section to a store whose ring buffer has wrapped, and of
// rebuilding the mesh of a full store (what a frame with new marks pays), with the heap
// allocations of each once warm. Allocations are counted at malloc, so they include the
// engine's mesh as well as the store.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/testing/EngineFixture.h"
#include "game/presentation/TrackSkidmarks.h"

namespace {

using engine::testing::AllocationCount;
using engine::Vector3;

// A store as a match has it, filled round its ring a few times by four wheels drawing strips
// of forty sections along a wavy line.
struct Store {
    engine::EngineFixture fx;
    TrackSkidmarks* marks = nullptr;
    int last[4] = {-1, -1, -1, -1};
    int step = 0;

    Store() {
        engine::GameObject* o = fx.Create("Skidmarks");
        o->AddComponent<engine::MeshRenderer>();
        marks = o->AddComponent<TrackSkidmarks>();
        fx.Step();
        // Round the ring a few times, rebuilding as a match does, until the mesh's storage has
        // grown to the largest the strips give.
        for (int frame = 0; frame < 3 * marks->maxMarks / 16; ++frame) {
            for (int i = 0; i < 16; ++i) Add();
            marks->LateUpdate();
        }
    }
    void Add() {
        const int wheel = step % 4;
        const float t = static_cast<float>(step / 4);
        if (step % 160 == 0) last[wheel] = -1;  // strips end now and then
        last[wheel] = marks->AddSkidMark({static_cast<float>(wheel) + std::sin(t * 0.1f), 0, t * 0.3f}, Vector3::up(), 0.6f,
                                         last[wheel]);
        ++step;
    }
};

void BM_AddSkidMark(benchmark::State& state) {
    Store store;
    long long allocations = 0, adds = 0;
    for (auto _ : state) {
        long long before = AllocationCount();
        store.Add();
        allocations += AllocationCount() - before;
        ++adds;
    }
    state.counters["allocs/add"] = static_cast<double>(allocations) / static_cast<double>(adds);
}
BENCHMARK(BM_AddSkidMark);

// A frame in which sixteen wheels (four trucks) each added a section: the adds and the one
// rebuild of the full store's mesh after the frame's updates.
void BM_FrameWithSixteenNewSections(benchmark::State& state) {
    Store store;
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        long long before = AllocationCount();
        for (int i = 0; i < 16; ++i) store.Add();
        store.marks->LateUpdate();
        allocations += AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["quads"] = store.marks->quadCount();
}
BENCHMARK(BM_FrameWithSixteenNewSections)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
