#pragma once
#include "engine/math/Vector3.h"

namespace engine {

// Four floats: a direction with a sign or weight in w (a mesh's tangents), or a point in
// homogeneous coordinates.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(const Vector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    constexpr Vector3 xyz() const { return {x, y, z}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Equality within a tiny distance, as values compared after arithmetic expect.
    bool operator==(const Vector4& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(const Vector4& o) const { return !(*this == o); }
};

}  // namespace engine
