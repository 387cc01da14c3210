#include "engine/ui/CanvasOrder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

void collect(const GameObject& o, std::vector<Graphic*>& out) {
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back(g);
    for (Transform* child : o.transform().children()) collect(child->gameObject(), out);
}

}  // namespace

std::vector<Canvas*> CanvasOrder::RootCanvases(bool screenSpaceOnly) {
    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (screenSpaceOnly && !c->isScreenSpace()) continue;
        roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

std::vector<Graphic*> CanvasOrder::Graphics(bool screenSpaceOnly) {
    std::vector<Graphic*> out;
    for (Canvas* c : RootCanvases(screenSpaceOnly)) collect(c->gameObject(), out);
    return out;
}

}  // namespace engine
