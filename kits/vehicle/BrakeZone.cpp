/*
 * Tests whether a position lies in a box that may be turned and scaled, caching the box's world
 * form against the transform's version, and keeps one count for all zones that shows when lists of
 * live zones are stale.
 */
#include "kits/vehicle/BrakeZone.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace vehicle {

namespace {
unsigned switches = 0;
}  // namespace

void BrakeZone::OnEnable() { ++switches; }
void BrakeZone::OnDisable() { ++switches; }
unsigned BrakeZone::SwitchCount() { return switches; }

const BrakeZone::WorldBox& BrakeZone::worldBox() const {
    const engine::Transform& t = transform();
    if (box_.version == t.version()) return box_;
    const engine::Vector3 scale = t.lossyScale();
    box_.version = t.version();
    box_.centre = t.position();
    box_.toLocal = engine::Quaternion::Inverse(t.rotation());
    // The absolute values keep a mirrored zone usable: 10 m at scale -2 gives a half extent of 10,
    // where -10 would contain nothing.
    box_.halfExtents = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                        std::fabs(size.z * scale.z) * 0.5f};
    box_.reach = box_.halfExtents.magnitude();
    return box_;
}

bool BrakeZone::Contains(const engine::Vector3& worldPosition) const {
    const WorldBox& b = worldBox();
    const engine::Vector3 offset = worldPosition - b.centre;
    if (offset.sqrMagnitude() > b.reach * b.reach) return false;
    const engine::Vector3 local = b.toLocal * offset;
    return std::fabs(local.x) <= b.halfExtents.x && std::fabs(local.y) <= b.halfExtents.y &&
           std::fabs(local.z) <= b.halfExtents.z;
}

}  // namespace vehicle
