#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;

// Where an interface element sits inside its parent, by anchors, so a layout holds at any window
// size. Anchors are fractions of the parent's rectangle; between anchors that differ the element
// stretches with the parent, sizeDelta adding to (or taking from) the stretched size. The pivot
// is the element's own fixed point (0..1 of its size) and anchoredPosition places the pivot
// relative to the anchors.
//
// The object's transform adds to this: its local x and y move the element (what shakes and
// slides animate) and its local scale scales it about the pivot, children included.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // This element's rectangle inside a parent rectangle of the same units (the transform's
    // offset and scale not applied).
    Rect ComputeRect(const Rect& parent) const;

    // Anchors at the parent's corners with these insets: the element fills its parent less the margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Fixed size at one anchor point: anchors and pivot both at `anchor`.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);

    // Where the element lies in units of its root canvas, through every parent's layout, offset
    // and scale; nothing when no canvas is above it.
    std::optional<Rect> RectInCanvas() const { return RectInCanvasOf(gameObject()); }
    // In screen pixels for an element of a screen-space canvas; nothing otherwise.
    std::optional<Rect> ScreenRect() const { return ScreenRectOf(gameObject()); }

    // The same for any object: one without a RectTransform fills its parent.
    static std::optional<Rect> RectInCanvasOf(const GameObject& object);
    static std::optional<Rect> ScreenRectOf(const GameObject& object);
};

}  // namespace engine
