#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// The enabled components of one kind, in the order they were enabled, kept as they come and
// go so that whoever draws the scene never scans every object. Components join in OnEnable and
// leave in OnDisable; handles of destroyed components are skipped and pruned.
template <class T>
class EnabledList {
public:
    void Add(T* c) { items_.emplace_back(c); }
    void Remove(const T* c) {
        std::erase_if(items_, [c](const Ref<T>& r) { return !r || r.get() == c; });
    }
    // Live, enabled and not marked for destruction.
    std::vector<T*> Live() const {
        std::vector<T*> out;
        out.reserve(items_.size());
        for (const auto& r : items_)
            if (T* c = r.get(); c && c->isActiveAndEnabled() && !c->isPendingDestroy()) out.push_back(c);
        return out;
    }

private:
    std::vector<Ref<T>> items_;
};

}  // namespace engine
