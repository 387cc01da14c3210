/*
 * Answers Bullet's broadphase query for a pair by checking ownership first, then layers, shared
 * body and finally who can move.
 */
#include "engine/physics/CollisionFilter.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (!PhysicsWorld::IsOurs(a) || !PhysicsWorld::IsOurs(b))
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;

    if (!layers_.Collides(a->getUserIndex2(), b->getUserIndex2())) return false;
    Rigidbody* bodyA = PhysicsWorld::RigidbodyOf(a);
    Rigidbody* bodyB = PhysicsWorld::RigidbodyOf(b);
    // The null check matters: two colliders without a body both yield null, yet they do not share
    // one.
    if (bodyA && bodyA == bodyB) return false;  // a body does not touch its own triggers and parts
    bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    if (trigger) return bodyA || bodyB;
    // Two kinematic bodies fail both halves, so a solid pair of them is not tested, whereas the
    // trigger rule above accepts any body.
    return (bodyA && !bodyA->isKinematic()) || (bodyB && !bodyB->isKinematic());
}

}  // namespace engine
