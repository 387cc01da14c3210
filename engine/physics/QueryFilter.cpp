/*
 * Decides what a physics query may report, in two stages: MayReport turns away whole Bullet
 * objects, then Reports judges single colliders, including the parts of a compound.
 */
#include "engine/physics/QueryFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

QueryFilter::QueryFilter(int layerMask, QueryTriggerInteraction triggers)
    : mask_(static_cast<unsigned>(layerMask)),
      triggers_(triggers == QueryTriggerInteraction::Collide ||
                (triggers == QueryTriggerInteraction::UseGlobal && PhysicsWorld::get().queriesHitTriggers())) {}

bool QueryFilter::MayReport(const btCollisionObject* object) const {
    if (!PhysicsWorld::IsOurs(object)) return false;
    // Reports does not look at excluded_, so the excluded body is dropped here.
    if (excluded_ && PhysicsWorld::RigidbodyOf(object) == excluded_) return false;
    // A compound's parts are judged one by one when they are hit.
    Collider* single = PhysicsWorld::ColliderOf(object, -1);
    return !single || Reports(single);
}

bool QueryFilter::Reports(const Collider* collider) const {
    if (!collider || collider->isPendingDestroy()) return false;
    if (collider->isTrigger() && !triggers_) return false;
    int layer = collider->gameObject().layer;
    // The range test comes first because shifting by a negative count or by 32 and more is
    // undefined.
    return layer >= 0 && layer < 32 && (mask_ & (1u << layer)) != 0;
}

}  // namespace engine
