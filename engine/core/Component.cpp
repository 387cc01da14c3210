/*
 * Connects a component to its object, the scene, the scheduler and the coroutine runner. Delayed
 * calls and sequences are run by those engine services; the component keeps pointers to its own so
 * it can cancel or query them. Both lists gather finished entries, which are pruned as new ones
 * are added.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// owner_ is null until the component is attached, so a constructor must not call this.
Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }

bool Component::isPendingDestroy() const { return pendingDestroy_ || (owner_ && owner_->isPendingDestroy()); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->scene().componentEnabledChanged(*this);
}

void Component::schedule(MethodKey key, Scheduler::MethodThunk thunk, float delay, float interval, bool repeating) {
    if (invokes_.size() >= invokesPruneAt_) {
        std::erase_if(invokes_, [](const auto& e) { return e->done; });
        // With 20 live entries left the next prune waits until the list holds 40.
        invokesPruneAt_ = std::max<size_t>(16, invokes_.size() * 2);
    }
    invokes_.push_back(Engine::get().scheduler().ScheduleMethod(weak_from_this(), key, thunk, this,
                                                               Time::timeAsDouble() + delay, interval, repeating));
}

void Component::cancel(const MethodKey& key, bool byKey) {
    // The flag lives in the shared entry, so marking it reaches whoever else holds it; erasing
    // waits until the loop is over.
    for (auto& e : invokes_)
        if (!byKey || e->key == key) e->done = true;
    std::erase_if(invokes_, [](const auto& e) { return e->done; });
}

bool Component::invoking(const MethodKey& key, bool byKey) {
    for (auto& e : invokes_)
        if (!e->done && (!byKey || e->key == key)) return true;
    return false;
}

Coroutine Component::StartCoroutine(Task task) {
    if (!owner_ || !owner_->activeInHierarchy() || isPendingDestroy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + (owner_ ? owner_->name : "") +
                        "' is inactive!");
        return {};
    }
    std::erase_if(coroutines_, [](const auto& w) {
        auto s = w.lock();
        return !s || s->finished;
    });
    auto s = Engine::get().coroutines().Start(weak_from_this(), std::move(task));
    if (!s) return {};
    // Start runs the task up to its first wait, so it may already be over here.
    if (!s->finished) coroutines_.push_back(s);
    return Coroutine(s);
}

void Component::StopCoroutine(const Coroutine& c) {
    auto s = c.state().lock();
    if (!s) return;
    // Only sequences started through this component are in the list, so a handle from another one
    // is ignored.
    for (auto& w : coroutines_)
        if (w.lock() == s) {
            Engine::get().coroutines().Stop(s);
            return;
        }
}

void Component::StopAllCoroutines() {
    if (coroutines_.empty()) return;
    auto list = std::move(coroutines_);
    coroutines_.clear();
    for (auto& w : list)
        if (auto s = w.lock()) Engine::get().coroutines().Stop(s);
}

}  // namespace engine
