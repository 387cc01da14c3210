#include "kits/vehicle/BrakeZone.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace vehicle {

bool BrakeZone::Contains(const engine::Vector3& worldPosition) const {
    engine::Vector3 local = transform().InverseTransformPoint(worldPosition);
    return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f &&
           std::fabs(local.z) <= size.z * 0.5f;
}

}  // namespace vehicle
