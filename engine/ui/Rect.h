#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle: (x, y) is the lower-left corner, y grows upwards, as on screen
// for the interface (screen pixels start at the bottom-left).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }

    // Lower and left edges belong to the rectangle, upper and right ones do not, so
    // neighbours never both contain a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    bool operator==(const Rect& o) const {
        auto near = [](float a, float b) { return (a - b) * (a - b) < 1e-8f; };
        return near(x, o.x) && near(y, o.y) && near(width, o.width) && near(height, o.height);
    }
};

}  // namespace engine
