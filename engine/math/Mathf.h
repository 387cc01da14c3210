/*
 * Stateless scalar math on floats, mostly inline. The angle helpers build on one another: Repeat
 * wraps a value, DeltaAngle uses it to find the short way round, and the angle versions of lerp,
 * move and damp add that difference to the current angle. Their results are therefore not wrapped
 * to a fixed range.
 */
#pragma once
#include <cmath>

namespace engine {

// Scalar helpers with the game's usual semantics (degrees, clamped lerps, banker's rounding).
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float, far too small to serve as a general tolerance.
    static constexpr float Epsilon = 1.401298e-45f;
    static constexpr float Infinity = INFINITY;

    // NaN fails both comparisons and passes through unchanged.
    static constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Also works for a descending range; equal ends give 0 instead of dividing by zero.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    // floor makes negatives wrap upwards: -30 with length 360 gives 330. The clamp absorbs
    // rounding, so length itself can be returned.
    static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
    static float PingPong(float t, float length) {
        // For t = 7 and length 5 the repeat over 10 leaves 7, and 5 - |7 - 5| gives 3.
        t = Repeat(t, length * 2);
        return length - std::fabs(t - length);
    }
    // Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // From 10 to 350 this is 340, which becomes -20.
        float d = Repeat(target - current, 360.0f);
        return d > 180.0f ? d - 360.0f : d;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowards(float current, float target, float maxDelta) {
        // Returns the target exactly, so callers can compare for arrival. A negative maxDelta
        // moves away from the target.
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float d = DeltaAngle(current, target);
        // On arrival the caller's own target comes back, not its unwrapped equivalent. Before
        // that, 350 towards 40 by 30 gives 380.
        if (-maxDelta < d && d < maxDelta) return target;
        return MoveTowards(current, current + d, maxDelta);
    }
    // Zero counts as positive.
    static constexpr float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger value: near 1000 it is about 0.001. Against zero
        // almost nothing but zero itself passes.
        return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), Epsilon * 8);
    }
    // Rounds to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4).
    static int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
    static float Round(float f) { return std::nearbyint(f); }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    static float Abs(float f) { return std::fabs(f); }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }

    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // Cubic ease with zero slope at both ends; t = 0.25 becomes 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Critically damped spring: moves current towards target, reaching it in about smoothTime.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
    }
    // The same for angles in degrees, taking the short way round.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                                 float deltaTime);
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
        return SmoothDampAngle(current, target, velocity, smoothTime, Infinity, deltaTime);
    }
    // Classic 2-D gradient noise in [0, 1] (0.5 at integer lattice points).
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
