#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// One point where two colliders touch, seen from the collider that receives the callback.
struct ContactPoint {
    Vector3 point;                     // world position, midway between the two surfaces
    Vector3 normal;                    // unit, pointing from the other collider towards this one
    float separation = 0;              // negative while the surfaces overlap
    Collider* thisCollider = nullptr;  // the receiver's collider
    Collider* otherCollider = nullptr;
};

}  // namespace engine
