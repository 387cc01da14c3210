#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "engine/core/EngineObject.h"
#include "engine/core/MethodKey.h"

namespace engine {

// Delayed and repeating calls in game time. Each call belongs to an owner; it dies with it and
// still fires while the owner is disabled or inactive. Scheduling and firing are O(log n).
class Component;

class Scheduler {
public:
    // A component's method, called without a std::function (no allocation per call).
    using MethodThunk = void (*)(Component*, const MethodKey&);

    struct Entry {
        std::weak_ptr<EngineObject> owner;
        MethodKey key;
        std::function<void()> fn;  // a general call, or empty for a method call
        MethodThunk thunk = nullptr;
        Component* target = nullptr;
        double due = 0;
        double interval = 0;
        bool repeating = false;
        bool done = false;  // fired (one-shot) or cancelled
        std::uint64_t seq = 0;
    };

    std::shared_ptr<Entry> Schedule(std::weak_ptr<EngineObject> owner, MethodKey key, std::function<void()> fn,
                                    double due, double interval, bool repeating);
    std::shared_ptr<Entry> ScheduleMethod(std::weak_ptr<EngineObject> owner, MethodKey key, MethodThunk thunk,
                                          Component* target, double due, double interval, bool repeating);
    // Fires every call due at or before `now`, earliest first (ties in scheduling order).
    void RunDue(double now);
    size_t pendingCount() const { return heap_.size(); }
    void Clear();

private:
    // The heap keeps each entry's due time beside it, so ordering never chases pointers.
    struct Item {
        double due;
        std::uint64_t seq;
        std::shared_ptr<Entry> entry;
    };
    struct Later {
        bool operator()(const Item& a, const Item& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };
    std::shared_ptr<Entry> push(std::shared_ptr<Entry> e, double due, double interval, bool repeating);
    std::priority_queue<Item, std::vector<Item>, Later> heap_;
    std::uint64_t nextSeq_ = 0;
};

}  // namespace engine
