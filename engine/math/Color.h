/*
 * A constexpr colour value whose scaling and adding change only red, green and blue, while
 * equality and blending use all four channels.
 */
#pragma once

namespace engine {

// Linear RGBA colour, channels nominally 0..1 (values outside are kept as given).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a}; }
    // Order matters for alpha, which comes from the left operand: clear() + red() has alpha 0,
    // red() + clear() has alpha 1.
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a}; }
    // Exact comparison with no tolerance, so rounding in earlier arithmetic can make
    // near-identical colours differ.
    constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        // Clamping prevents extrapolation: t = 1.5 blends as 1.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

}  // namespace engine
