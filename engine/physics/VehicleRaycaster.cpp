/*
 * Answers a raycast vehicle's wheel rays by running them through the physics world with a filter
 * fixed at construction, and remembers the collider of the latest ray.
 */
#include "engine/physics/VehicleRaycaster.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ClosestColliderRay.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

VehicleRaycaster::VehicleRaycaster(const Rigidbody& chassis, int layerMask)
    : filter_(layerMask, QueryTriggerInteraction::Ignore) {
    filter_.Exclude(&chassis);
}

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    // Runs inside the physics step, where the world is already in step with the scene.
    ClosestColliderRay ray(from, to, filter_);
    PhysicsWorld::get().bullet().rayTest(from, to, ray);
    lastHit_ = ray.collider;
    // `result` is left untouched on a miss; the null return alone tells the vehicle there is no
    // ground.
    if (!ray.collider) return nullptr;
    result.m_hitPointInWorld = ray.hitPoint;
    // Normalising a near-zero vector would divide by almost nothing, so such a normal is passed on
    // as it is.
    result.m_hitNormalInWorld = ray.hitNormal.fuzzyZero() ? ray.hitNormal : ray.hitNormal.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace engine
