#pragma once
// Reading a drawn picture in tests: pixels by screen position (origin bottom-left, as the
// interface counts), colour matches and counts over rectangles.
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

namespace rendertest {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // rows from the top

    engine::Color At(int x, int yFromBottom) const {
        size_t i = (static_cast<size_t>(height - 1 - yFromBottom) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f, 1};
    }
    static bool Near(const engine::Color& a, const engine::Color& b, float tolerance) {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
    }
    // Pixels inside the rectangle (screen pixels, clipped to the picture) close to the colour.
    int Count(const engine::Rect& r, const engine::Color& c, float tolerance = 0.12f) const {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(height, static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(width, static_cast<int>(r.xMax())); ++x)
                if (Near(At(x, y), c, tolerance)) ++n;
        return n;
    }
    int CountEverywhere(const engine::Color& c, float tolerance = 0.12f) const {
        return Count({0, 0, static_cast<float>(width), static_cast<float>(height)}, c, tolerance);
    }
    size_t DistinctColours() const {
        std::set<std::uint32_t> seen;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            seen.insert(static_cast<std::uint32_t>(rgb[i]) << 16 | static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
        return seen.size();
    }
};

}  // namespace rendertest
