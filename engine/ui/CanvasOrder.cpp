/*
 * Flattens the interface into one list in drawing order. Layout takes the sorted root canvases and
 * walks each one's object tree depth first, carrying the layout frame and the accumulated group
 * state downwards, and appends an entry per visible graphic. Passing the group state down spares
 * each graphic its own climb through its ancestors. Nested canvases are walked as part of their
 * root, so their own sortingOrder has no effect here.
 */
#include "engine/ui/CanvasOrder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutFrame.h"

namespace engine {

namespace {

// What the canvas groups above an element have decided so far.
struct Groups {
    float alpha = 1;
    bool blocksRaycasts = true;

    // Returns the state below this object. It works on a copy, so siblings each start from their
    // parent's state.
    Groups Apply(const GameObject& o) const {
        Groups g = *this;
        for (const auto& c : o.components()) {
            auto* group = dynamic_cast<CanvasGroup*>(c.get());
            if (!group || !group->isActiveAndEnabled()) continue;
            // Forgets what was gathered from above before this group adds its own alpha and flag.
            if (group->ignoreParentGroups) g = Groups{};
            g.alpha *= group->alpha();
            g.blocksRaycasts = g.blocksRaycasts && group->blocksRaycasts;
        }
        return g;
    }
};

struct Walk {
    Canvas* canvas;
    float pixelsPerUnit;
    std::vector<CanvasOrder::Entry>* out;

    // The parent is known to be active, so the object's own flag decides.
    void Visit(const GameObject& o, const LayoutFrame& frame, const Groups& above) {
        // Returning here drops the whole branch, children included.
        if (!o.activeSelf() || o.isPendingDestroy()) return;
        Groups groups = above.Apply(o);
        Rect r = frame.InCanvas();
        // At 2 pixels per unit, a rectangle at 10, 20 of size 100x50 becomes 20, 40 and 200x100.
        Rect onScreen{r.x * pixelsPerUnit, r.y * pixelsPerUnit, r.width * pixelsPerUnit, r.height * pixelsPerUnit};
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            // Appended before the children are visited, so a parent is drawn beneath them.
            out->push_back({g, canvas, r, onScreen, groups.alpha, groups.blocksRaycasts});
        }
        for (Transform* child : o.transform().children()) {
            const GameObject& c = child->gameObject();
            Visit(c, frame.Child(c), groups);
        }
    }
};

}  // namespace

std::vector<Canvas*> CanvasOrder::RootCanvases(bool screenSpaceOnly) {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::ActiveCanvases()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (screenSpaceOnly && !c->isScreenSpace()) continue;
        roots.push_back(c);
    }
    // The sort must be stable: ActiveCanvases delivers creation order, and that is what decides
    // between equal sortingOrders.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

std::vector<CanvasOrder::Entry> CanvasOrder::Layout(bool screenSpaceOnly) {
    std::vector<Entry> out;
    for (Canvas* c : RootCanvases(screenSpaceOnly)) {
        // Groups above the root canvas still count, applied from the top down.
        std::vector<const GameObject*> ancestors;
        // Collected from the bottom up, then applied in reverse, because a group that ignores its
        // parents may discard only what lies above it.
        for (Transform* t = c->transform().parent(); t; t = t->parent()) ancestors.push_back(&t->gameObject());
        Groups above;
        for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) above = above.Apply(**it);
        Walk walk{c, c->ScaleFactor(), &out};
        // Visit tests just the object's own flag, so the state of everything above the canvas has
        // to be settled here.
        if (c->gameObject().activeInHierarchy()) walk.Visit(c->gameObject(), LayoutFrame::Root(*c), above);
    }
    return out;
}

std::vector<Graphic*> CanvasOrder::Graphics(bool screenSpaceOnly) {
    std::vector<Graphic*> out;
    for (const Entry& e : Layout(screenSpaceOnly)) out.push_back(e.graphic);
    return out;
}

}  // namespace engine
