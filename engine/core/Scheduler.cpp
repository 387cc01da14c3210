/*
 * Runs functions at due times for as long as their owner lives. Both Schedule forms fill a pooled
 * entry and pass it to push, which puts it on a heap with the earliest due time on top. RunDue
 * takes entries off until the top one lies in the future. Setting done on an entry cancels it, and
 * the heap drops it when its time comes.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/BlockPool.h"

namespace engine {

std::shared_ptr<Scheduler::Entry> Scheduler::Schedule(std::weak_ptr<EngineObject> owner, MethodKey key,
                                                      std::function<void()> fn, double due, double interval,
                                                      bool repeating) {
    auto e = std::allocate_shared<Entry>(PoolAllocator<Entry>());
    e->owner = std::move(owner);
    e->key = key;
    e->fn = std::move(fn);
    return push(std::move(e), due, interval, repeating);
}

// Stores a thunk and a plain target pointer, which RunDue uses only after locking the owner.
std::shared_ptr<Scheduler::Entry> Scheduler::ScheduleMethod(std::weak_ptr<EngineObject> owner, MethodKey key,
                                                            MethodThunk thunk, Component* target, double due,
                                                            double interval, bool repeating) {
    // entries come from a block pool: once warm, scheduling allocates nothing
    auto e = std::allocate_shared<Entry>(PoolAllocator<Entry>());
    e->owner = std::move(owner);
    e->key = key;
    e->thunk = thunk;
    e->target = target;
    return push(std::move(e), due, interval, repeating);
}

std::shared_ptr<Scheduler::Entry> Scheduler::push(std::shared_ptr<Entry> e, double due, double interval,
                                                  bool repeating) {
    e->due = due;
    e->interval = interval;
    e->repeating = repeating;
    e->seq = nextSeq_++;
    // The heap item has its own copies of due and seq, so changing the entry later cannot upset
    // the heap's order.
    heap_.push({e->due, e->seq, e});
    return e;
}

void Scheduler::RunDue(double now) {
    while (!heap_.empty() && heap_.top().due <= now) {
        std::shared_ptr<Entry> e = heap_.top().entry;
        heap_.pop();
        if (e->done) continue;
        std::shared_ptr<EngineObject> owner = e->owner.lock();
        if (!owner || owner->isPendingDestroy()) {
            e->done = true;
            continue;
        }
        if (e->repeating) {
            // A zero interval would spin forever within one frame: treat it as "every frame".
            double step = e->interval > 0 ? e->interval : 0;
            // Steps from the due time, not from now, so late frames cause no drift: with due 1.0,
            // interval 0.5 and now 2.1, it runs for 1.0, 1.5 and 2.0 in this call and next at 2.5.
            e->due = step > 0 ? e->due + step : now + 1e-9;
            e->seq = nextSeq_++;
            // Queued again before the call, so a callback that sets done also stops the next run.
            heap_.push({e->due, e->seq, e});
        } else {
            e->done = true;
        }
        if (e->thunk) {
            e->thunk(e->target, e->key);  // the owner is held alive by `owner` meanwhile
        } else {
            auto fn = e->fn;  // the call may cancel or reschedule itself
            fn();
        }
    }
}

void Scheduler::Clear() {
    while (!heap_.empty()) {
        // Tells holders of the returned entry that it will not run any more.
        heap_.top().entry->done = true;
        heap_.pop();
    }
}

}  // namespace engine
