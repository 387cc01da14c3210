#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "engine/physics/QueryFilter.h"

namespace engine {

class Collider;

// Bullet ray callback that keeps the nearest hit on a collider the filter accepts (Bullet's
// own closest-hit callback would stop at the nearest object of any kind).
class ClosestColliderRay : public btCollisionWorld::RayResultCallback {
public:
    ClosestColliderRay(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : from_(from), to_(to), filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    Collider* collider = nullptr;
    btVector3 hitPoint{0, 0, 0};
    btVector3 hitNormal{0, 0, 0};

private:
    btVector3 from_, to_;
    const QueryFilter& filter_;
};

// The child shape that a ray or sweep hit, as Bullet reports it (-1 when it does not say).
inline int HitShapeIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

}  // namespace engine
