#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerCollisionMatrix.h"

class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class CollisionFilter;
class Rigidbody;

// The engine's physics: one Bullet world mirroring the scene's colliders and rigid bodies.
// Plugged into the frame order as an engine system: each fixed step it brings Bullet up to
// date with the transforms, steps it, writes dynamic bodies back into their transforms, and
// afterwards sends the trigger and collision callbacks. Created on first use.
//
// Each collider is either a part of its rigid body's shape (boxes, spheres, capsules, convex
// meshes), or a Bullet object of its own: static scenery, a trigger, or a concave mesh that
// follows a rigid body.
class PhysicsWorld final : public EngineSystem {
public:
    // The world, created and added to the engine on first call.
    static PhysicsWorld& get();
    // The world if it was ever created (for code that runs during shutdown).
    static PhysicsWorld* existing();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    btDiscreteDynamicsWorld& bullet() { return *world_; }
    LayerCollisionMatrix& layers() { return layers_; }

    Vector3 gravity() const { return gravity_; }
    void setGravity(const Vector3& g);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
    // After a change of the layer matrix: pairs of these layers are tested again.
    void LayerRulesChanged(int layerA, int layerB);

    // Brings Bullet up to date with the scene: new, removed and changed colliders and bodies,
    // and every transform moved by hand since the last call. Queries call it first.
    void SyncTransforms();

    // A cast of `maxDistance` (possibly infinite) cut to the farthest point of the world seen
    // from `origin`: nothing lies beyond it.
    float BoundCastDistance(const Vector3& origin, float maxDistance, float margin) const;

    // The collider behind a Bullet object (and child shape index of a compound), or null for
    // objects that are not ours.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    // The rigid body a Bullet object belongs to or follows, or null.
    static Rigidbody* RigidbodyOf(const btCollisionObject* object);
    static bool IsOurs(const btCollisionObject* object);

    // Called by the components.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void ColliderChanged(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    // After a change that Bullet only takes on re-entry (kinematic switch).
    void Readd(Rigidbody& body);

    // Engine hooks.
    void OnPhysicsStep(float dt) override;
    void OnAfterPhysicsStep() override;
    void OnEngineReset() override;

private:
    void createBulletWorld();
    void destroyBulletWorld();

    void syncCollider(Collider& c);
    void syncBody(Rigidbody& body);
    void attach(Collider& c, Rigidbody* home);
    void detach(Collider& c, bool rebuildBodyNow);
    void addOwnObject(Collider& c, Rigidbody* follows);
    void placeOwnObject(Collider& c, bool sweep);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void rebuildBody(Rigidbody& body);
    void wakeTouching(const btCollisionObject& object);
    void refilterLayers();
    void recordBodiesBeforeStep(float dt);
    void writeBackBodies();
    void noteBodyMoved(Rigidbody& body);
    template <class T>
    static void removeFromRegistry(std::vector<T*>& registry, T& item);

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::vector<Collider*> scratch_;  // reused by Unregister
    void markCollidersDirty(GameObject& o);
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<CollisionFilter> filter_;

    LayerCollisionMatrix layers_;
    ContactTracker contacts_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::uint32_t layersToRefilter_ = 0;
    bool queriesHitTriggers_ = true;
    Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace engine
