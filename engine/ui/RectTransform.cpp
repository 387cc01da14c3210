#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Maps an element's own layout units to root-canvas units: q -> offset + scale * q.
struct Mapping {
    Vector2 offset{0, 0}, scale{1, 1};
    Vector2 Apply(Vector2 q) const { return {offset.x + scale.x * q.x, offset.y + scale.y * q.y}; }
    Rect Apply(const Rect& r) const {
        Vector2 a = Apply(r.min()), b = Apply(r.max());
        return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    }
};

Canvas* enabledCanvas(const GameObject& o) {
    for (Canvas* c : o.GetComponents<Canvas>())
        if (c->enabled()) return c;
    return nullptr;
}

// The object's ancestors from just below its root canvas down to the object itself.
struct CanvasChain {
    Canvas* root = nullptr;
    std::vector<const GameObject*> path;
};

CanvasChain chainOf(const GameObject& object) {
    CanvasChain chain;
    std::vector<const GameObject*> upwards;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (Canvas* c = enabledCanvas(o)) {
            chain.root = c;  // keep climbing: the top-most canvas is the root
            chain.path.assign(upwards.rbegin(), upwards.rend());
        }
        upwards.push_back(&o);
    }
    return chain;
}

}  // namespace

Rect RectTransform::ComputeRect(const Rect& parent) const {
    Vector2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    Vector2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    Vector2 size{hi.x - lo.x + sizeDelta.x, hi.y - lo.y + sizeDelta.y};
    // The anchors' reference point is weighted by the pivot, so a stretched element grows
    // evenly about its pivot.
    Vector2 reference{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    Vector2 pivotAt = reference + anchoredPosition;
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

std::optional<Rect> RectTransform::RectInCanvasOf(const GameObject& object) {
    CanvasChain chain = chainOf(object);
    if (!chain.root) return std::nullopt;
    Rect local = chain.root->CanvasRect();
    Mapping toCanvas;
    for (const GameObject* o : chain.path) {
        const RectTransform* rt = o->GetComponent<RectTransform>();
        Rect r = rt ? rt->ComputeRect(local) : local;
        Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
        Vector2 p{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
        Vector3 offset = o->transform().localPosition();
        Vector3 s = o->transform().localScale();
        // q (own units) -> p + offset + s * (q - p) in the parent's units -> canvas units.
        Vector2 shift{p.x + offset.x - s.x * p.x, p.y + offset.y - s.y * p.y};
        toCanvas = {toCanvas.Apply(shift), {toCanvas.scale.x * s.x, toCanvas.scale.y * s.y}};
        local = r;
    }
    return toCanvas.Apply(local);
}

std::optional<Rect> RectTransform::ScreenRectOf(const GameObject& object) {
    CanvasChain chain = chainOf(object);
    if (!chain.root || !chain.root->isScreenSpace()) return std::nullopt;
    auto inCanvas = RectInCanvasOf(object);
    if (!inCanvas) return std::nullopt;
    float k = chain.root->ScaleFactor();
    return Rect{inCanvas->x * k, inCanvas->y * k, inCanvas->width * k, inCanvas->height * k};
}

}  // namespace engine
