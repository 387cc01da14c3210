/*
 * Ties a collider's lifetime and changes to the physics world: enabling registers it, disabling or
 * destroying removes it, and edits mark it for rebuilding.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (registryIndex_ >= 0)
        if (auto* world = PhysicsWorld::existing()) world->Unregister(*this);
}

void Collider::setIsTrigger(bool on) {
    // Setting the same value again must not cause a rebuild.
    if (on == isTrigger_) return;
    isTrigger_ = on;
    DescriptionChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object, so a body there wins over one on a parent; disabled
    // bodies are passed over.
    for (Transform* t = &transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->isActiveAndEnabled())
                return body;
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::get().Register(*this); }

void Collider::OnDisable() {
    if (auto* world = PhysicsWorld::existing()) world->Unregister(*this);
}

void Collider::DescriptionChanged() {
    dirty_ = true;
    shapeStale_ = true;
    // An unregistered collider just keeps its flags set.
    if (registryIndex_ >= 0) PhysicsWorld::get().ColliderChanged(*this);
}

}  // namespace engine
