#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// What a Bullet object's user index says it is.
constexpr int kColliderObject = 1;  // user pointer: the Collider that owns it
constexpr int kBodyObject = 2;      // user pointer: the Rigidbody

PhysicsWorld* g_world = nullptr;

bool sameScale(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f;
}

Vector3 absolute(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

// --- the single world ----------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::get() {
    if (!g_world) {
        auto world = std::make_shared<PhysicsWorld>();
        g_world = world.get();
        // The engine holds it for the rest of the process, as it holds every system.
        static auto* keepAlive = new std::shared_ptr<PhysicsWorld>(world);
        (void)keepAlive;
        Engine::get().AddSystem(world);
    }
    return *g_world;
}

PhysicsWorld* PhysicsWorld::existing() { return g_world; }

PhysicsWorld::PhysicsWorld() { createBulletWorld(); }

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : std::vector<Collider*>(colliders_)) Unregister(*c);
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) Unregister(*b);
    destroyBulletWorld();
    if (g_world == this) g_world = nullptr;
}

void PhysicsWorld::createBulletWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    filter_ = std::make_unique<CollisionFilter>(layers_);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBullet(gravity_));
}

void PhysicsWorld::destroyBulletWorld() {
    world_.reset();
    filter_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

void PhysicsWorld::OnEngineReset() {
    // The scene has been cleared, so every component has left already; anything still here
    // lives outside the scene and is let go.
    for (Collider* c : std::vector<Collider*>(colliders_)) Unregister(*c);
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) Unregister(*b);
    contacts_.Clear();
    destroyBulletWorld();
    layers_.Reset();
    gravity_ = {0, -9.81f, 0};
    queriesHitTriggers_ = true;
    layersToRefilter_ = 0;
    createBulletWorld();
}

void PhysicsWorld::setGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBullet(g));
    // Bullet only passes the new gravity to awake bodies; sleeping ones would keep the old one.
    for (Rigidbody* body : bodies_)
        if (body->inWorld_) body->ApplyMotionMode();
}

void PhysicsWorld::LayerRulesChanged(int layerA, int layerB) {
    if (LayerCollisionMatrix::ValidLayer(layerA)) layersToRefilter_ |= 1u << layerA;
    if (LayerCollisionMatrix::ValidLayer(layerB)) layersToRefilter_ |= 1u << layerB;
}

// --- what a Bullet object stands for -------------------------------------------------------

bool PhysicsWorld::IsOurs(const btCollisionObject* object) {
    int kind = object->getUserIndex();
    return kind == kColliderObject || kind == kBodyObject;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    switch (object->getUserIndex()) {
        case kColliderObject: return static_cast<Collider*>(object->getUserPointer());
        case kBodyObject: {
            auto* body = static_cast<Rigidbody*>(object->getUserPointer());
            const auto& parts = body->parts_;
            if (parts.size() == 1) return parts.front();  // the part's own shape, no compound
            if (childIndex >= 0 && static_cast<size_t>(childIndex) < parts.size())
                return parts[static_cast<size_t>(childIndex)];
            return nullptr;
        }
        default: return nullptr;
    }
}

Rigidbody* PhysicsWorld::RigidbodyOf(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
        case kColliderObject: return static_cast<Collider*>(object->getUserPointer())->body_;
        case kBodyObject: return static_cast<Rigidbody*>(object->getUserPointer());
        default: return nullptr;
    }
}

// --- registration ----------------------------------------------------------------------------

template <class T>
void PhysicsWorld::removeFromRegistry(std::vector<T*>& registry, T& item) {
    int index = item.registryIndex_;
    if (index < 0 || static_cast<size_t>(index) >= registry.size() || registry[static_cast<size_t>(index)] != &item)
        return;
    registry[static_cast<size_t>(index)] = registry.back();
    registry[static_cast<size_t>(index)]->registryIndex_ = index;
    registry.pop_back();
    item.registryIndex_ = -1;
}

void PhysicsWorld::Register(Collider& c) {
    if (c.registryIndex_ >= 0) return;
    c.registryIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    c.dirty_ = true;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.registryIndex_ < 0) return;
    detach(c, true);
    contacts_.Forget(c);
    removeFromRegistry(colliders_, c);
}

void PhysicsWorld::ColliderChanged(Collider& c) { c.dirty_ = true; }

void PhysicsWorld::Register(Rigidbody& body) {
    if (body.registryIndex_ >= 0) return;
    body.registryIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    body.shapeDirty_ = true;
    // Colliders below it that were scenery or parts of a body further up now belong to it.
    markCollidersDirty(body.gameObject());
}

// Walks the object and its children without building a list: pooled shots come and go many
// times a second.
void PhysicsWorld::markCollidersDirty(GameObject& o) {
    for (const auto& component : o.components())
        if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->registryIndex_ >= 0) c->dirty_ = true;
    for (Transform* child : o.transform().children()) markCollidersDirty(child->gameObject());
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body.registryIndex_ < 0) return;
    // Its colliders find a new home (scenery, or a body further up) at the next sync.
    // detach changes the lists: walk copies kept in a reused buffer
    scratch_.assign(body.parts_.begin(), body.parts_.end());
    scratch_.insert(scratch_.end(), body.followers_.begin(), body.followers_.end());
    for (Collider* c : scratch_) {
        detach(*c, false);
        c->dirty_ = true;
    }
    removeBody(body);
    body.DropShape();  // the parts' shapes may go away while the body is out of the world
    removeFromRegistry(bodies_, body);
}

void PhysicsWorld::Readd(Rigidbody& body) {
    if (!body.inWorld_) {
        body.ApplyMotionMode();
        return;
    }
    removeBody(body);
    addBody(body);
}

// --- keeping Bullet in step with the scene ---------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    for (size_t i = 0; i < colliders_.size(); ++i) syncCollider(*colliders_[i]);
    for (size_t i = 0; i < bodies_.size(); ++i) syncBody(*bodies_[i]);
    if (layersToRefilter_) refilterLayers();
}

void PhysicsWorld::syncCollider(Collider& c) {
    Transform& t = c.transform();
    unsigned version = t.version();
    bool moved = version != c.seenVersion_;
    int layer = c.gameObject().layer;
    if (moved || c.dirty_) {
        Rigidbody* home = c.attachedRigidbody();
        Vector3 scale = absolute(t.lossyScale());
        bool rebuildShape = c.shapeStale_ || !c.shape_ || !sameScale(scale, c.shapeScale_);
        bool wantsPart = home && !c.isTrigger_ && c.convex();
        bool placed = c.isPart_ || c.ownObject_;
        if (rebuildShape || !placed || home != c.body_ || wantsPart != c.isPart_) {
            // A body's compound refers to the part's shape: it must let go before a new one.
            detach(c, rebuildShape && c.isPart_);
            if (rebuildShape) {
                c.shape_ = c.BuildShape(scale);
                c.shapeScale_ = scale;
                c.shapeStale_ = false;
            }
            attach(c, home);
        } else if (c.isPart_) {
            // Moved relative to its body (not just with it): the body's shape changes.
            Transform& bodyTransform = c.body_->transform();
            Quaternion inverse = Quaternion::Inverse(bodyTransform.rotation());
            Vector3 position = inverse * (c.worldCenter() - bodyTransform.position());
            Quaternion rotation = inverse * t.rotation();
            if (position != c.partPosition_ || rotation != c.partRotation_) c.body_->shapeDirty_ = true;
        } else {
            placeOwnObject(c, false);
        }
        c.dirty_ = false;
        c.seenVersion_ = version;
    }
    if (c.ownObject_ && layer != c.seenLayer_) {
        c.seenLayer_ = layer;
        c.ownObject_->setUserIndex2(layer);
        world_->refreshBroadphaseProxy(c.ownObject_.get());
    }
}

void PhysicsWorld::syncBody(Rigidbody& body) {
    Transform& t = body.transform();
    if (body.shapeDirty_) {
        rebuildBody(body);
    } else if (t.version() != body.seenVersion_) {
        body.placeBody(t.position(), t.rotation(), false);
        body.seenVersion_ = t.version();
    }
    if (body.pendingPosition_ || body.pendingRotation_) {
        Vector3 position = body.pendingPosition_.value_or(body.position());
        Quaternion rotation = body.pendingRotation_.value_or(body.rotation());
        body.pendingPosition_.reset();
        body.pendingRotation_.reset();
        // A kinematic body sweeps to its target so that it pushes what is in the way.
        body.placeBody(position, rotation, body.kinematic_);
        body.movedByStep_ = true;
    }
    int layer = body.gameObject().layer;
    if (body.inWorld_ && layer != body.seenLayer_) {
        body.seenLayer_ = layer;
        body.body_->setUserIndex2(layer);
        world_->refreshBroadphaseProxy(body.body_.get());
    }
}

void PhysicsWorld::attach(Collider& c, Rigidbody* home) {
    c.seenLayer_ = c.gameObject().layer;
    if (!c.shape_) return;  // nothing usable to put in the world
    if (home && !c.isTrigger_ && c.convex()) {
        c.body_ = home;
        c.isPart_ = true;
        home->parts_.push_back(&c);
        home->shapeDirty_ = true;
        return;
    }
    c.body_ = home;  // before it enters Bullet: the pair filter asks whose it is
    if (home) home->followers_.push_back(&c);
    addOwnObject(c, home);
}

void PhysicsWorld::detach(Collider& c, bool rebuildBodyNow) {
    if (c.isPart_ && c.body_) {
        Rigidbody& body = *c.body_;
        std::erase(body.parts_, &c);
        c.isPart_ = false;
        c.body_ = nullptr;
        // The compound still points at this collider's shape: rebuild before it can go away.
        if (rebuildBodyNow)
            rebuildBody(body);
        else
            body.shapeDirty_ = true;
    }
    if (c.ownObject_) {
        wakeTouching(*c.ownObject_);
        world_->removeRigidBody(c.ownObject_.get());
        c.ownObject_.reset();
        if (c.body_) std::erase(c.body_->followers_, &c);
    }
    c.body_ = nullptr;
    c.isPart_ = false;
}

void PhysicsWorld::addOwnObject(Collider& c, Rigidbody* follows) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape_.get());
    auto object = std::make_unique<btRigidBody>(info);
    int flags = object->getCollisionFlags();
    int group = btBroadphaseProxy::StaticFilter;
    int mask = btBroadphaseProxy::AllFilter;
    if (follows) {
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        group = btBroadphaseProxy::KinematicFilter;
    }
    if (c.isTrigger_) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Code that casts through Bullet directly (a vehicle's wheels) passes through triggers.
        group = btBroadphaseProxy::SensorTrigger;
        mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::DefaultFilter;
    }
    object->setCollisionFlags(flags);
    object->setUserPointer(&c);
    object->setUserIndex(kColliderObject);
    object->setUserIndex2(c.gameObject().layer);
    c.ownObject_ = std::move(object);
    placeOwnObject(c, false);
    world_->addRigidBody(c.ownObject_.get(), group, mask);
    // Triggers stay awake so that they notice sleeping bodies inside them; followers move.
    if (follows || c.isTrigger_) c.ownObject_->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::placeOwnObject(Collider& c, bool sweep) {
    btRigidBody& object = *c.ownObject_;
    if (!sweep) wakeTouching(object);  // what rested on it must notice that it is gone
    btTransform pose = ToBullet(c.worldCenter(), c.transform().rotation());
    object.setWorldTransform(pose);
    if (!sweep) object.setInterpolationWorldTransform(pose);
    if (object.getBroadphaseHandle()) world_->updateSingleAabb(&object);
}

void PhysicsWorld::addBody(Rigidbody& body) {
    btRigidBody& b = *body.body_;
    b.setUserPointer(&body);
    b.setUserIndex(kBodyObject);
    body.seenLayer_ = body.gameObject().layer;
    b.setUserIndex2(body.seenLayer_);
    body.ApplyMotionMode();
    int group = body.kinematic_ ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    world_->addRigidBody(&b, group, btBroadphaseProxy::AllFilter);
    body.inWorld_ = true;
    body.ApplyMotionMode();  // adding set Bullet's world gravity; ours may differ
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    if (!body.inWorld_) return;
    wakeTouching(*body.body_);
    world_->removeRigidBody(body.body_.get());
    body.inWorld_ = false;
}

void PhysicsWorld::wakeTouching(const btCollisionObject& object) {
    // Bullet leaves sleeping bodies asleep when their support goes away.
    for (int m = 0; m < dispatcher_->getNumManifolds(); ++m) {
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0) continue;
        if (manifold->getBody0() == &object) const_cast<btCollisionObject*>(manifold->getBody1())->activate();
        if (manifold->getBody1() == &object) const_cast<btCollisionObject*>(manifold->getBody0())->activate();
    }
}

void PhysicsWorld::rebuildBody(Rigidbody& body) {
    removeBody(body);
    body.RebuildShape();
    if (body.registryIndex_ >= 0) addBody(body);
    noteBodyMoved(body);
}

void PhysicsWorld::refilterLayers() {
    auto onRefilteredLayer = [this](int layer) {
        return LayerCollisionMatrix::ValidLayer(layer) && (layersToRefilter_ & (1u << layer));
    };
    for (Collider* c : colliders_)
        if (c->ownObject_ && onRefilteredLayer(c->seenLayer_)) world_->refreshBroadphaseProxy(c->ownObject_.get());
    for (Rigidbody* b : bodies_)
        if (b->inWorld_ && onRefilteredLayer(b->seenLayer_)) world_->refreshBroadphaseProxy(b->body_.get());
    layersToRefilter_ = 0;
}

// --- the step ------------------------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep(float dt) {
    SyncTransforms();
    recordBodiesBeforeStep(dt);
    world_->stepSimulation(dt, 0, dt);
    writeBackBodies();
    contacts_.Collect(*dispatcher_);
}

void PhysicsWorld::OnAfterPhysicsStep() { contacts_.Deliver(); }

void PhysicsWorld::recordBodiesBeforeStep(float dt) {
    for (Rigidbody* body : bodies_) {
        if (!body->inWorld_) continue;
        if (body->dampingStep_ != dt) body->ApplyDamping(dt);
        body->activeBeforeStep_ = body->body_->isActive();
        body->velocityBeforeStep_ = FromBullet(body->body_->getLinearVelocity());
    }
}

void PhysicsWorld::writeBackBodies() {
    for (Rigidbody* body : bodies_) {
        if (!body->inWorld_) continue;
        bool dynamicMoved = !body->kinematic_ && (body->activeBeforeStep_ || body->body_->isActive());
        bool moved = dynamicMoved || body->movedByStep_;
        body->movedByStep_ = false;
        if (!moved) continue;
        const btTransform& pose = body->body_->getWorldTransform();
        Quaternion rotation = FromBullet(pose.getRotation());
        Vector3 position = FromBullet(pose.getOrigin()) - rotation * body->centerOfMass_;
        body->transform().SetPositionAndRotation(position, rotation);
        noteBodyMoved(*body);
    }
}

void PhysicsWorld::noteBodyMoved(Rigidbody& body) {
    // The body's own colliders moved with it, not by hand: nothing to rebuild next time.
    body.seenVersion_ = body.transform().version();
    for (Collider* part : body.parts_) part->seenVersion_ = part->transform().version();
    for (Collider* follower : body.followers_) {
        placeOwnObject(*follower, true);
        follower->seenVersion_ = follower->transform().version();
    }
}

float PhysicsWorld::BoundCastDistance(const Vector3& origin, float maxDistance, float margin) const {
    if (!(maxDistance > 0)) return 0;  // also refuses NaN
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    btVector3 o = ToBullet(origin);
    btVector3 farthest((o - lo).absolute());
    farthest.setMax((o - hi).absolute());
    float reach = farthest.length() + margin + 1;
    return std::min(maxDistance, reach);
}

}  // namespace engine
