#pragma once
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/EngineObject.h"

namespace engine {

struct CoroutineState;

// A waiting sequence: a C++20 coroutine started on a component with StartCoroutine. It runs
// synchronously up to its first wait, then resumes when the wait is over, and stops when its
// object is deactivated or destroyed.
//
//   engine::Task Blink() {
//       while (true) { Toggle(); co_await engine::WaitForSeconds{0.5f}; }
//   }
class Task {
public:
    struct promise_type {
        CoroutineState* state = nullptr;
        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // co_await on another Task runs it as a nested sequence and continues when it ends.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// Handle to a running sequence, for StopCoroutine and for asking whether it still runs.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<CoroutineState> s) : state_(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return running(); }
    const std::weak_ptr<CoroutineState>& state() const { return state_; }

private:
    std::weak_ptr<CoroutineState> state_;
};

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, FixedStep, Until, Child };

// Waits `seconds` of scaled game time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the next frame's update has run.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until after the next physics step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the condition holds (checked once per frame, after the updates).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits while the condition holds.
struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

// Internal bookkeeping of one running sequence.
struct CoroutineState {
    Task::Handle handle;
    std::weak_ptr<EngineObject> owner;
    WaitKind wait = WaitKind::None;
    double until = 0;
    long long frame = 0;       // frame in which it last suspended
    long long fixedStep = 0;   // physics step count when it last suspended
    std::function<bool()> condition;
    bool conditionNegated = false;
    std::shared_ptr<CoroutineState> child;
    CoroutineState* parent = nullptr;
    bool running = false;
    bool finished = false;
    ~CoroutineState();
};

// Runs every sequence of the engine; the engine calls it at the points of the frame order.
class CoroutineRunner {
public:
    std::shared_ptr<CoroutineState> Start(std::weak_ptr<EngineObject> owner, Task task);
    void Stop(const std::shared_ptr<CoroutineState>& s);
    void TickFrame();      // after the delayed calls of a frame
    void TickFixedStep();  // after each physics step
    size_t runningCount() const { return active_.size(); }
    void Clear();

private:
    void Resume(const std::shared_ptr<CoroutineState>& s);
    void Finish(const std::shared_ptr<CoroutineState>& s);
    bool Due(const CoroutineState& s, bool fixedPhase) const;
    void Tick(bool fixedPhase);
    std::vector<std::shared_ptr<CoroutineState>> active_;
};

}  // namespace engine
