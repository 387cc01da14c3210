/*
 * Turns a fill amount into triangles over the unit square. Straight fills give one rectangle;
 * radial fills choose a pivot, a start angle and a signed sweep, then fan out from the pivot to
 * the square's border. Angles are in degrees, counter-clockwise from the x axis with y up, so a
 * clockwise fill has a negative sweep and its triangles wind the other way.
 */
#include "render/ImageFill.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::FillMethod;
using engine::Vector2;

namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;

void rectangle(std::vector<Vector2>& out, float x0, float y0, float x1, float y1) {
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

// Where a ray from `c` at `angle` degrees leaves the unit square.
Vector2 edgePoint(Vector2 c, float angle) {
    // Takes the nearest of the sides the ray heads for. From the centre at 45 degrees both sides
    // are 0.707 away, which gives the corner (1, 1). The 1e-6 limits keep a ray parallel to a side
    // from dividing by nearly nothing.
    Vector2 d{std::cos(angle * kDeg), std::sin(angle * kDeg)};
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    if (t > 1e8f) t = 0;
    return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

// A fan from the pivot over the swept angles; the square's corners are kept exactly.
void sweep(std::vector<Vector2>& out, Vector2 c, float start, float sweepDeg) {
    if (std::fabs(sweepDeg) < 1e-4f) return;
    std::vector<float> steps;  // progress along the sweep, 0..1
    // One step for every 6 degrees or part of it: a quarter turn takes 15.
    const int parts = std::max(1, static_cast<int>(std::ceil(std::fabs(sweepDeg) / 6.0f)));
    for (int i = 0; i <= parts; ++i) steps.push_back(static_cast<float>(i) / static_cast<float>(parts));
    const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vector2& k : corners) {
        Vector2 d = k - c;
        // A pivot sitting on a corner has no direction to it.
        if (d.sqrMagnitude() < 1e-10f) continue;
        float a = std::atan2(d.y, d.x) / kDeg;
        // How far along the sweep the corner lies, trying each turn of the circle.
        for (int turn = -2; turn <= 2; ++turn) {
            float f = (a + 360.0f * static_cast<float>(turn) - start) / sweepDeg;
            if (f > 0 && f < 1) steps.push_back(f);
        }
    }
    // Corners were added after the even steps, so sorting puts them in sweep order. Without them a
    // triangle would cut straight across the corner. For a full clockwise turn from the bottom,
    // (0, 0) lies at -135 degrees: (-135 + 90) / -360 = 0.125 of the way.
    std::sort(steps.begin(), steps.end());
    Vector2 previous = edgePoint(c, start);
    for (size_t i = 1; i < steps.size(); ++i) {
        Vector2 next = edgePoint(c, start + sweepDeg * steps[i]);
        out.insert(out.end(), {c, previous, next});
        previous = next;
    }
}

}  // namespace

std::vector<Vector2> ImageFill::Triangles(FillMethod method, int origin, bool clockwise, float amount) {
    std::vector<Vector2> out;
    // NaN has to be replaced before the clamp, which would let it through; it shows as empty.
    amount = std::clamp(std::isnan(amount) ? 0.0f : amount, 0.0f, 1.0f);
    if (amount <= 0) return out;
    // Wraps any origin into 0..3, negatives too: -1 becomes 3, so the pivot tables are not
    // overrun.
    origin = ((origin % 4) + 4) % 4;
    switch (method) {
        case FillMethod::Horizontal:
            if (origin % 2 == 0)
                rectangle(out, 0, 0, amount, 1);
            else
                rectangle(out, 1 - amount, 0, 1, 1);
            return out;
        case FillMethod::Vertical:
            if (origin % 2 == 0)
                rectangle(out, 0, 0, 1, amount);
            else
                rectangle(out, 0, 1 - amount, 1, 1);
            return out;
        case FillMethod::Radial90: {
            // origin: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right
            const Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // Clockwise from the bottom-left the hand goes from 90 down to 0 degrees; the other
            // way it starts at 0 and rises to 90. Each next origin turns this by a quarter.
            float cwStart = 90.0f - 90.0f * static_cast<float>(origin);
            float total = 90.0f;
            float start = clockwise ? cwStart : cwStart - total;
            sweep(out, pivots[origin], start, (clockwise ? -1.0f : 1.0f) * total * amount);
            return out;
        }
        case FillMethod::Radial180: {
            // origin: 0 bottom, 1 left, 2 top, 3 right (the edge the pivot sits on)
            const Vector2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            // From the bottom edge a clockwise hand goes from 180 degrees (left) over the top to 0
            // (right).
            float cwStart = 180.0f - 90.0f * static_cast<float>(origin);
            float total = 180.0f;
            float start = clockwise ? cwStart : cwStart - total;
            sweep(out, pivots[origin], start, (clockwise ? -1.0f : 1.0f) * total * amount);
            return out;
        }
        case FillMethod::Radial360: {
            // origin: 0 bottom, 1 right, 2 top, 3 left (where the hand starts)
            float start = -90.0f + 90.0f * static_cast<float>(origin);
            sweep(out, {0.5f, 0.5f}, start, (clockwise ? -1.0f : 1.0f) * 360.0f * amount);
            return out;
        }
    }
    return out;
}

}  // namespace render
