/*
 * Holds callbacks with a real-time due moment and runs them at a frame start. After stamps each
 * call with its due time and a rising order number in one shared State. The first After also adds
 * the system whose OnFrameStart takes out and runs what has come due.
 */
#include "engine/core/PendingCalls.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

struct Call {
    double due;
    unsigned long long order;
    std::function<void()> run;
};

struct State {
    std::vector<Call> calls;
    unsigned long long next = 0;
    bool installed = false;
};

State& state() {
    static State s;
    return s;
}

class PendingCallsSystem : public EngineSystem {
public:
    void OnFrameStart() override {
        State& s = state();
        // the same tolerance as delayed calls: 30 frames of 1/60 s make half a second
        const double now = Time::realtimeSinceStartupAsDouble() + 1e-7;
        // Waiting calls stay in front; the due ones leave s.calls before the first runs, because a
        // call may use After and grow that vector.
        auto due = std::stable_partition(s.calls.begin(), s.calls.end(), [now](const Call& c) { return c.due > now; });
        std::vector<Call> ready(std::make_move_iterator(due), std::make_move_iterator(s.calls.end()));
        s.calls.erase(due, s.calls.end());
        std::sort(ready.begin(), ready.end(),
                  [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
        for (Call& c : ready) c.run();
    }
    void OnEngineReset() override { state().calls.clear(); }
};

}  // namespace

void PendingCalls::After(double seconds, std::function<void()> call) {
    State& s = state();
    if (!s.installed) {
        s.installed = true;
        Engine::get().AddSystem(std::make_shared<PendingCallsSystem>());
    }
    // A negative delay counts as 0, and order settles equal due times by first come.
    s.calls.push_back({Time::realtimeSinceStartupAsDouble() + std::max(0.0, seconds), s.next++, std::move(call)});
}

std::size_t PendingCalls::count() { return state().calls.size(); }

}  // namespace engine
