/*
 * Does value arithmetic on three floats, for positions, directions and scales. The operators and
 * component products are the base, and lengths, angles and projections are built from them through
 * the squared length and the dot product. Helpers that divide by a length test it first and return
 * a fallback for degenerate input, whereas the division operators leave a zero divisor to the
 * caller.
 */
#pragma once
#include <cmath>

namespace engine {

// A point or direction in the world: x right, y up, z forward (left-handed, as the game's
// scenes are authored).
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Equality within a tiny distance, as positions compared after arithmetic expect.
    bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // Defined through ==, so it shares its tolerance: the squared limit 1e-10 means a distance of
    // about 1e-5. Closeness does not chain, because a may equal b and b equal c while a differs
    // from c.
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors no longer than 1e-5 become zero instead of being divided by a tiny length, so
    // callers must not assume that the result has unit length.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : zero();
    }
    void Normalize() { *this = normalized(); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: right x up gives (0, 0, 1), which is forward, and
    // up x right gives back.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        // Clamping keeps the result between a and b: t = 1.5 is treated as 1.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    // Never overshoots for a non-negative maxDelta: from 0 to 10 on x with maxDelta 3 gives 3,
    // while from 8 it returns the target itself. A negative maxDelta moves away from the target.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.magnitude();
        if (m <= maxDelta || m < 1e-9f) return target;
        return current + d / m * maxDelta;
    }
    // Unsigned angle in degrees between two directions.
    static float Angle(const Vector3& a, const Vector3& b) {
        float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (denom < 1e-15f) return 0;
        float c = Dot(a, b) / denom;
        // Rounding can push the cosine slightly past 1 for parallel vectors, and acos would then
        // return NaN.
        c = c < -1 ? -1 : (c > 1 ? 1 : c);
        return std::acos(c) * 57.29577951308232f;
    }
    // Only the sign of the axis product matters, not the axis length. Forward to right around up
    // gives +90, and swapping the two gives -90; a product of zero keeps the angle positive.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        float a = Angle(from, to);
        return Dot(axis, Cross(from, to)) < 0 ? -a : a;
    }
    // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0) is
    // 6 / 4 = 1.5 times it, so (3, 0, 0).
    static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        float s = onNormal.sqrMagnitude();
        if (s < 1e-15f) return zero();
        return onNormal * (Dot(v, onNormal) / s);
    }
    // With a near-zero normal the projection is zero, so v comes back unchanged.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float m = v.magnitude();
        return m > maxLength && m > 0 ? v / m * maxLength : v;
    }
    // The normal must have unit length: (1, -1, 0) against up has dot -1 and becomes (1, 1, 0).
    static Vector3 Reflect(const Vector3& dir, const Vector3& normal) { return dir - normal * (2 * Dot(dir, normal)); }
    static Vector3 Min(const Vector3& a, const Vector3& b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 Max(const Vector3& a, const Vector3& b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
    // Critically damped spring towards target (the usual game-camera smoothing).
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                              float deltaTime);
};

inline constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

}  // namespace engine
