#pragma once
// Conversions between the engine's math types and the room values on the wire.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "kits/rooms/Value.h"

namespace rooms {

inline Vec3 ToWire(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
inline Quat ToWire(const engine::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline engine::Vector3 ToEngine(const Vec3& v) { return {v.x, v.y, v.z}; }
inline engine::Quaternion ToEngine(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace rooms
