#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// What a ray or sphere cast found. The pointers stay valid for the rest of the frame.
struct RaycastHit {
    Vector3 point;                  // world position of the hit (zero for a sweep that starts inside)
    Vector3 normal;                 // surface normal at the hit, facing the caster
    float distance = 0;             // along the cast direction from its origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's rigid body, if any
    Transform* transform = nullptr;  // the rigid body's transform, else the collider's
};

}  // namespace engine
