/*
 * Works out what the canvas groups on and above an object add up to. One upward walk,
 * forEachGroup, serves all three queries: alpha is multiplied and the two flags are and-ed, so
 * with no groups the results are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Calls `visit` for each group that applies to the object, nearest first; stops after a group
// that ignores its parents.
template <class Visit>
void forEachGroup(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            visit(*g);
            // Checked after the visit, so a group that ignores its parents still counts itself, as
            // do the other groups on the same object.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

// NaN becomes 0, which keeps it out of the products in AlphaAt.
void CanvasGroup::setAlpha(float a) { alpha_ = std::isnan(a) ? 0 : Mathf::Clamp01(a); }

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1;
    // Two nested groups of 0.5 give 0.25.
    forEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool ok = true;
    forEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool ok = true;
    forEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
