/*
 * Keeps one shared list of enabled scopes and picks from it the scope to navigate. OnEnable adds a
 * scope with a fresh serial number and OnDisable removes it; Current compares canvas order and
 * serial at each call, so a changed sorting order counts at once. Reachable is also rebuilt per
 * call, and Contains searches its result.
 */
#include "engine/ui/FocusScope.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

struct Scopes {
    std::vector<Ref<FocusScope>> enabled;
    unsigned long long serial = 0;
};

Scopes& scopes() {
    static Scopes s;
    return s;
}

int sortingOrderOf(const FocusScope& scope) {
    auto* canvas = scope.gameObject().GetComponentInParent<Canvas>();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    return root ? root->sortingOrder : 0;
}

}  // namespace

std::vector<Selectable*> FocusScope::Reachable() const {
    std::vector<Selectable*> out;
    if (order.empty()) {
        for (Selectable* s : gameObject().GetComponentsInChildren<Selectable>())
            if (s->IsOperable()) out.push_back(s);
        return out;
    }
    // A filled order replaces the hierarchy search: if none of its entries is alive and operable,
    // the result is empty.
    for (const auto& r : order)
        if (Selectable* s = r.get(); s && s->IsOperable()) out.push_back(s);
    return out;
}

bool FocusScope::Contains(const Selectable* widget) const {
    if (!widget) return false;
    for (Selectable* s : Reachable())
        if (s == widget) return true;
    return false;
}

FocusScope* FocusScope::Current() {
    Scopes& s = scopes();
    std::erase_if(s.enabled, [](const Ref<FocusScope>& r) { return !r; });
    FocusScope* best = nullptr;
    int bestOrder = 0;
    for (const auto& r : s.enabled) {
        FocusScope* scope = r.get();
        if (!scope || !scope->isActiveAndEnabled()) continue;
        int order = sortingOrderOf(*scope);
        // Of scopes with order 0 and serial 5, order 10 and serial 2, order 10 and serial 3, the
        // last one wins.
        if (!best || order > bestOrder || (order == bestOrder && scope->enabledSerial_ > best->enabledSerial_)) {
            best = scope;
            bestOrder = order;
        }
    }
    return best;
}

void FocusScope::OnEnable() {
    Scopes& s = scopes();
    enabledSerial_ = ++s.serial;
    s.enabled.emplace_back(this);
}

void FocusScope::OnDisable() {
    std::erase_if(scopes().enabled, [this](const Ref<FocusScope>& r) { return !r || r.get() == this; });
}

}  // namespace engine
