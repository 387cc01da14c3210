/*
 * Composes offsets and scales down the interface tree. Root starts with the canvas rectangle and
 * an identity mapping, Child folds in one object's layout and transform, and InCanvas converts the
 * final rectangle. Frames are plain values, so one parent frame can serve several children.
 */
#include "engine/ui/LayoutFrame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LayoutFrame LayoutFrame::Root(const Canvas& canvas) { return {canvas.CanvasRect(), {0, 0}, {1, 1}}; }

LayoutFrame LayoutFrame::Child(const GameObject& child) const {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    Rect r = rt ? rt->ComputeRect(local) : local;
    Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    Vector2 p{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    Vector3 move = child.transform().localPosition();
    Vector3 s = child.transform().localScale();
    // A point q of the child's own units sits at p + move + s * (q - p) in this element's units.
    Vector2 shift{p.x + move.x - s.x * p.x, p.y + move.y - s.y * p.y};
    // With p.x 50, s.x 2 and no move, shift.x is -50, so the pivot at 50 still maps to 50.
    return {r, {offset.x + scale.x * shift.x, offset.y + scale.y * shift.y}, {scale.x * s.x, scale.y * s.y}};
}

Rect LayoutFrame::InCanvas() const {
    // A negative scale swaps the edges, so they are sorted again below.
    float ax = offset.x + scale.x * local.xMin(), bx = offset.x + scale.x * local.xMax();
    float ay = offset.y + scale.y * local.yMin(), by = offset.y + scale.y * local.yMax();
    return Rect::MinMax(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by));
}

}  // namespace engine
