#pragma once
#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;

// One step of interface layout: an element's rectangle in its own units, and how its units
// map to its root canvas's units (its parents' offsets and scales). Layout walks down from the
// canvas one child at a time.
struct LayoutFrame {
    Rect local;                               // the element's rectangle in its own units
    Vector2 offset{0, 0}, scale{1, 1};        // own units -> canvas units: offset + scale * q

    // The whole canvas.
    static LayoutFrame Root(const Canvas& canvas);
    // A child object inside this element: its RectTransform's rectangle (the whole parent when
    // it has none), moved by its transform's local x, y and scaled about its pivot.
    LayoutFrame Child(const GameObject& child) const;
    // The element's rectangle in canvas units.
    Rect InCanvas() const;
};

}  // namespace engine
