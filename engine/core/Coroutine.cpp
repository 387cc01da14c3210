/*
 * Runs waiting sequences as C++20 coroutines. A wait suspends its sequence and writes into the
 * CoroutineState what it waits for; the runner's ticks then resume those that are due. Awaiting a
 * Task starts it as a child with the same owner, and the parent sleeps until Finish or Stop on the
 * child releases it. The state owns the coroutine frame, and the runner destroys a frame only
 * while it is suspended, which is why the running and finished flags are kept apart.
 */
#include "engine/core/Coroutine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
CoroutineState& stateOf(Task::Handle h) { return *h.promise().state; }

// The frame and step numbers keep a sequence from being resumed twice in one tick: a timed wait
// begun in frame 7 is due in frame 8 at the earliest, even for 0 seconds.
void markSuspended(CoroutineState& s, WaitKind kind) {
    s.wait = kind;
    s.frame = Time::frameCount();
    s.fixedStep = Engine::get().fixedStepCount();
}
}  // namespace

// Nothing is rethrown, so a failed sequence counts as ended and its parent goes on.
void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in waiting sequence: ") + e.what());
    } catch (...) {
        Debug::LogError("Exception in waiting sequence");
    }
}

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Task::~Task() {
    if (h_) h_.destroy();
}

bool Task::await_suspend(Handle parent) {
    CoroutineState& ps = stateOf(parent);
    auto child = Engine::get().coroutines().Start(ps.owner, std::move(*this));
    // Returning false continues the parent at once. The child has no parent set yet, so Finish
    // could not have resumed it.
    if (!child || child->finished) return false;  // the nested sequence ended synchronously
    child->parent = &ps;
    ps.child = child;
    markSuspended(ps, WaitKind::Child);
    return true;
}

bool Coroutine::running() const {
    auto s = state_.lock();
    return s && !s->finished;
}

void WaitForSeconds::await_suspend(Task::Handle h) const {
    auto& s = stateOf(h);
    markSuspended(s, WaitKind::GameSeconds);
    s.until = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Task::Handle h) const {
    auto& s = stateOf(h);
    markSuspended(s, WaitKind::RealSeconds);
    s.until = Time::realtimeSinceStartupAsDouble() + seconds;
}

void NextFrame::await_suspend(Task::Handle h) const { markSuspended(stateOf(h), WaitKind::NextFrame); }

void WaitForFixedUpdate::await_suspend(Task::Handle h) const { markSuspended(stateOf(h), WaitKind::FixedStep); }

void WaitUntil::await_suspend(Task::Handle h) const {
    auto& s = stateOf(h);
    markSuspended(s, WaitKind::Until);
    s.condition = condition;
    s.conditionNegated = false;
}

void WaitWhile::await_suspend(Task::Handle h) const {
    auto& s = stateOf(h);
    markSuspended(s, WaitKind::Until);
    s.condition = condition;
    s.conditionNegated = true;
}

CoroutineState::~CoroutineState() {
    if (handle) handle.destroy();
}

std::shared_ptr<CoroutineState> CoroutineRunner::Start(std::weak_ptr<EngineObject> owner, Task task) {
    if (!task.valid()) return nullptr;
    auto s = std::make_shared<CoroutineState>();
    s->handle = task.release();
    s->handle.promise().state = s.get();
    s->owner = std::move(owner);
    active_.push_back(s);
    Resume(s);
    return s;
}

void CoroutineRunner::Resume(const std::shared_ptr<CoroutineState>& s) {
    auto keep = s;  // the sequence may stop itself while it runs
    // Cleared before resuming, because the sequence writes its next wait during resume().
    s->wait = WaitKind::None;
    s->condition = nullptr;
    s->running = true;
    s->handle.resume();
    s->running = false;
    // Stop cannot destroy a frame that is executing, so it only marks it and the frame is released
    // here.
    if (s->finished) {  // stopped while running
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
        return;
    }
    if (s->handle.done()) Finish(s);
}

void CoroutineRunner::Finish(const std::shared_ptr<CoroutineState>& s) {
    s->finished = true;
    if (s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
    CoroutineState* parent = s->parent;
    s->parent = nullptr;
    if (parent && parent->wait == WaitKind::Child && parent->child == s) {
        parent->child.reset();
        // find the owning pointer of the parent to resume it now
        for (auto& p : active_)
            if (p.get() == parent) {
                // Resuming can add to active_ and move its elements, so a copy is passed and the
                // loop is left afterwards.
                auto keep = p;
                Resume(keep);
                break;
            }
    }
}

void CoroutineRunner::Stop(const std::shared_ptr<CoroutineState>& s) {
    if (!s || s->finished) return;
    s->finished = true;
    if (s->child) {
        auto c = s->child;
        s->child.reset();
        // Detached first, so that stopping the child does not set this sequence waiting for the
        // next frame.
        c->parent = nullptr;
        Stop(c);
    }
    if (s->parent) {
        // stopping a nested sequence alone lets its parent continue next frame
        if (s->parent->child.get() == s.get()) {
            s->parent->child.reset();
            s->parent->wait = WaitKind::NextFrame;
        }
        s->parent = nullptr;
    }
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

bool CoroutineRunner::Due(const CoroutineState& s, bool fixedPhase) const {
    if (s.finished || s.running) return false;
    if (fixedPhase) return s.wait == WaitKind::FixedStep && s.fixedStep < Engine::get().fixedStepCount();
    if (s.frame >= Time::frameCount()) return false;
    switch (s.wait) {
        // the same small tolerance as delayed calls: frame times do not add up exactly
        case WaitKind::GameSeconds: return Time::timeAsDouble() + 1e-7 >= s.until;
        case WaitKind::RealSeconds: return Time::realtimeSinceStartupAsDouble() + 1e-7 >= s.until;
        case WaitKind::NextFrame: return true;
        case WaitKind::Until: {
            bool v = s.condition ? s.condition() : true;
            // WaitWhile shares this case with the result turned round.
            return s.conditionNegated ? !v : v;
        }
        // A parent waiting on a child is never due by itself; Finish resumes it.
        default: return false;
    }
}

void CoroutineRunner::Tick(bool fixedPhase) {
    // Resumed sequences can start others, which would disturb a walk over active_ itself. The
    // newcomers have already run to their first wait and get their turn in a later tick.
    auto snapshot = active_;
    for (auto& s : snapshot) {
        auto owner = s->owner.lock();
        if (!owner || owner->isPendingDestroy()) {
            Stop(s);
            continue;
        }
        if (Due(*s, fixedPhase)) Resume(s);
    }
    std::erase_if(active_, [](const std::shared_ptr<CoroutineState>& s) { return s->finished; });
}

void CoroutineRunner::TickFrame() { Tick(false); }
void CoroutineRunner::TickFixedStep() { Tick(true); }

void CoroutineRunner::Clear() {
    // Stopping destroys frames, and destructors of their locals may change active_, so a copy is
    // walked.
    auto all = active_;
    for (auto& s : all) Stop(s);
    active_.clear();
}

}  // namespace engine
