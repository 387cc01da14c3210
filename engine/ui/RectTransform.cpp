/*
 * Turns anchors, pivots and transforms into rectangles in canvas units or screen pixels. chainOf
 * climbs from an object to its top-most enabled canvas, and the path found is then walked
 * downwards with one LayoutFrame::Child per object, because each rectangle depends on its
 * parent's. Nothing is cached, so each query pays for the whole climb and walk.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutFrame.h"

namespace engine {

namespace {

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
        // Added after the canvas check, so the path leaves out the root's own object, whose
        // rectangle comes from CanvasRect. Asking about that object gives an empty path and the
        // whole canvas.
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
    // Insets of 15 left and 5 right give sizeDelta.x -20 and anchoredPosition.x 5; in a parent 200
    // wide starting at 0, ComputeRect then spans 15 to 195.
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    // Sharing one point makes position an offset between matching corners: anchor (1, 1) with
    // position (-10, -10) puts the top-right corner 10 units in from the parent's.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

std::optional<Rect> RectTransform::RectInCanvasOf(const GameObject& object) {
    CanvasChain chain = chainOf(object);
    if (!chain.root) return std::nullopt;
    LayoutFrame frame = LayoutFrame::Root(*chain.root);
    for (const GameObject* o : chain.path) frame = frame.Child(*o);
    return frame.InCanvas();
}

std::optional<Rect> RectTransform::ScreenRectOf(const GameObject& object) {
    CanvasChain chain = chainOf(object);
    if (!chain.root || !chain.root->isScreenSpace()) return std::nullopt;
    LayoutFrame frame = LayoutFrame::Root(*chain.root);
    for (const GameObject* o : chain.path) frame = frame.Child(*o);
    Rect r = frame.InCanvas();
    float k = chain.root->ScaleFactor();
    return Rect{r.x * k, r.y * k, r.width * k, r.height * k};
}

}  // namespace engine
