#pragma once
// Reading a drawn picture in tests: pixels by screen position (origin bottom-left, as the
// interface counts), colour matches and counts over rectangles.
#include <algorithm>
#include <cmath>
#include <cstdlib>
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
    // The part inside the rectangle (screen pixels, clipped to the picture).
    Picture Crop(const engine::Rect& r) const {
        Picture out;
        const int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(width, static_cast<int>(r.xMax()));
        const int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(height, static_cast<int>(r.yMax()));
        out.width = std::max(0, x1 - x0);
        out.height = std::max(0, y1 - y0);
        for (int y = y1 - 1; y >= y0; --y)  // rows from the top
            for (int x = x0; x < x1; ++x) {
                size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
                out.rgb.insert(out.rgb.end(), {rgb[i], rgb[i + 1], rgb[i + 2]});
            }
        return out;
    }
    // How much the brightness of the pixels varies (the variance of 0..255 luminance).
    double LuminanceVariance() const {
        double sum = 0, squares = 0;
        const size_t n = rgb.size() / 3;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            double l = 0.299 * rgb[i] + 0.587 * rgb[i + 1] + 0.114 * rgb[i + 2];
            sum += l;
            squares += l * l;
        }
        if (n == 0) return 0;
        const double mean = sum / static_cast<double>(n);
        return squares / static_cast<double>(n) - mean * mean;
    }
    // Pixels that differ from another picture of the same size by more than `tolerance` (of
    // 0..255) in a channel.
    int Differences(const Picture& other, int tolerance = 0) const {
        int n = 0;
        auto apart = [&](size_t i) { return std::abs(static_cast<int>(rgb[i]) - static_cast<int>(other.rgb[i])) > tolerance; };
        for (size_t i = 0; i + 2 < rgb.size() && i + 2 < other.rgb.size(); i += 3)
            if (apart(i) || apart(i + 1) || apart(i + 2)) ++n;
        return n;
    }
    size_t DistinctColours() const {
        std::set<std::uint32_t> seen;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            seen.insert(static_cast<std::uint32_t>(rgb[i]) << 16 | static_cast<std::uint32_t>(rgb[i + 1]) << 8 | rgb[i + 2]);
        return seen.size();
    }
};

}  // namespace rendertest
