/*
 * Narrows the ray to each accepted hit, so that Bullet can skip whatever lies farther away.
 */
#include "engine/physics/ClosestColliderRay.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Tests the whole object early; addSingleResult still has to check the individual collider, known
// only once a shape is hit.
bool ClosestColliderRay::needsCollision(btBroadphaseProxy* proxy) const {
    return filter_.MayReport(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

btScalar ClosestColliderRay::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    Collider* hit = PhysicsWorld::ColliderOf(result.m_collisionObject, HitShapeIndex(result.m_localShapeInfo));
    if (!filter_.Reports(hit)) return m_closestHitFraction;  // look further, as if it were not there
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    collider = hit;
    // Only the rotation is applied, since a normal has no position.
    hitNormal = normalInWorldSpace ? result.m_hitNormalLocal
                                   : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    hitPoint.setInterpolate3(from_, to_, result.m_hitFraction);
    return result.m_hitFraction;
}

}  // namespace engine
