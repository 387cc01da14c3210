/*
 * Keeps one Bullet body in step with a component's settings, colliders and pose. Simple settings
 * are stored and pushed to Bullet at once through the Apply functions, while a change of the
 * centre of mass or a reset of the inertia only raises shapeDirty_ and waits for RebuildShape,
 * which derives centre, shape and inertia together. Bullet places a body by its centre of mass but
 * the transform marks the object's origin, so poses are shifted by centerOfMass_ on the way in and
 * out. Velocities, forces and torques go straight to the Bullet body and are ignored while it is
 * kinematic.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Bullet's defaults (0.8 m/s, 1 rad/s) put slowly rolling bodies to sleep; these are closer to
// what a driving game expects.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr float kMinimumMass = 1e-7f;

// Unity-style drag removes drag x dt of the velocity each step: v *= 1 / (1 + drag dt).
// Bullet's damping d does v *= (1 - d)^dt; this is the d that gives the same step.
float dampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    // Example: drag 1 at a step of 0.02 s gives d = 1 - 1.02^-50, about 0.63, and 0.37^0.02 is
    // about 0.98, the same as 1 / 1.02. The early return also keeps a zero step out of the
    // division.
    return 1 - std::pow(1 + drag * dt, -1 / dt);
}

Vector3 rotateByInverse(const Quaternion& q, const Vector3& v) { return Quaternion::Inverse(q) * v; }

// The part of a body's mass that one of its colliders carries: by volume, or evenly when the
// shapes have none (flat boxes).
float massShare(float volume, float totalVolume, size_t parts) {
    // With volumes 1 and 3, a body of 8 kg splits into 2 and 6 kg. A flat part beside solid ones
    // carries nothing.
    return totalVolume > 0 ? volume / totalVolume : 1.0f / static_cast<float>(parts);
}
}  // namespace

// A collider's place inside the body, in the frame of the body's object.
struct Rigidbody::PartLayout {
    Collider* collider;
    // Measured from the object's origin, not from the centre of mass; users subtract centerOfMass_
    // themselves.
    Vector3 position;
    Quaternion rotation;
    float volume;
};

Rigidbody::Rigidbody() {
    // Bullet keeps a raw pointer to the shape, so the empty one is made first and stays owned here
    // for times when the body has no colliders.
    emptyShape_ = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, emptyShape_.get(), ToBullet(inertia_ * mass_));
    body_ = std::make_unique<btRigidBody>(info);
    body_->setSleepingThresholds(kSleepLinear, kSleepAngular);
    // From here on inertia_ holds the full moments already given to Bullet, which lets setMass
    // rescale them by a plain ratio.
    inertia_ = inertia_ * mass_;
    ApplyDamping(Time::fixedDeltaTime());
}

Rigidbody::~Rigidbody() {
    // existing() is used because get() would create a new world during shutdown.
    if (registryIndex_ >= 0)
        if (auto* world = PhysicsWorld::existing()) world->Unregister(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::get().Register(*this); }

void Rigidbody::OnDisable() {
    if (auto* world = PhysicsWorld::existing()) world->Unregister(*this);
}

// --- settings --------------------------------------------------------------------------------

void Rigidbody::setMass(float kilograms) {
    // Written as a negated comparison so that NaN is caught too. A positive mass_ also keeps the
    // division below valid at the next call.
    if (!(kilograms > 0)) {
        Debug::LogWarning("Rigidbody on '" + name() + "': mass must be positive; using the smallest mass");
        kilograms = kMinimumMass;
    }
    // Moments grow in proportion to mass: going from 2 to 6 kg triples them. This must run before
    // mass_ is overwritten, and moments set by hand are left alone.
    if (!inertiaSet_) inertia_ = inertia_ * (kilograms / mass_);
    mass_ = kilograms;
    ApplyMassProperties();
    ApplyMotionMode();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    // Bullet's damping value depends on the step length, so it is worked out again for the last
    // step length used.
    ApplyDamping(dampingStep_);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    ApplyDamping(dampingStep_);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    ApplyMotionMode();
}

void Rigidbody::setIsKinematic(bool on) {
    // Setting the same value again must not wipe the velocities and forces below.
    if (on == kinematic_) return;
    kinematic_ = on;
    // Either way the body starts from rest: frozen where it is, or falling from there.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
    // Bullet sorts bodies into static, kinematic and dynamic when they enter its world.
    if (registryIndex_ >= 0)
        PhysicsWorld::get().Readd(*this);
    else
        ApplyMotionMode();
}

void Rigidbody::setConstraints(RigidbodyConstraints frozen) {
    constraints_ = frozen;
    ApplyFactors();
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    ApplyContinuousDetection();
}

void Rigidbody::setCenterOfMass(const Vector3& local) {
    centerOfMass_ = local;
    centerOfMassSet_ = true;
    // Child offsets, computed inertia and the Bullet pose all depend on the centre, so they are
    // redone together in RebuildShape.
    shapeDirty_ = true;
}

void Rigidbody::ResetCenterOfMass() {
    centerOfMassSet_ = false;
    shapeDirty_ = true;
}

void Rigidbody::setInertiaTensor(const Vector3& moments) {
    inertia_ = moments;
    // From now on neither setMass nor RebuildShape replaces these moments, until
    // ResetInertiaTensor.
    inertiaSet_ = true;
    ApplyMassProperties();
}

void Rigidbody::ResetInertiaTensor() {
    inertiaSet_ = false;
    shapeDirty_ = true;
}

// --- motion ----------------------------------------------------------------------------------

Vector3 Rigidbody::velocity() const { return FromBullet(body_->getLinearVelocity()); }

void Rigidbody::setVelocity(const Vector3& v) {
    if (kinematic_) return;
    body_->setLinearVelocity(ToBullet(v));
    // Bullet does not integrate a sleeping body, so without waking it the new velocity would have
    // no effect.
    body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return FromBullet(body_->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(const Vector3& w) {
    if (kinematic_) return;
    body_->setAngularVelocity(ToBullet(w));
    body_->activate(true);
}

Vector3 Rigidbody::position() const {
    if (!inWorld_) return transform().position();
    const btTransform& pose = body_->getWorldTransform();
    // The reverse of bodyOriginFor: with no rotation, a Bullet origin at (0, 3, 0) and a centre of
    // (0, 1, 0) put the object at (0, 2, 0).
    return FromBullet(pose.getOrigin()) - FromBullet(pose.getRotation()) * centerOfMass_;
}

// Only the transform is written; the Bullet body follows when PhysicsWorld::SyncTransforms picks
// up the move.
void Rigidbody::setPosition(const Vector3& p) { transform().setPosition(p); }

Quaternion Rigidbody::rotation() const {
    if (!inWorld_) return transform().rotation();
    return FromBullet(body_->getWorldTransform().getRotation());
}

void Rigidbody::setRotation(const Quaternion& q) { transform().setRotation(q); }

Vector3 Rigidbody::worldCenterOfMass() const {
    if (inWorld_) return FromBullet(body_->getWorldTransform().getOrigin());
    return transform().position() + transform().rotation() * centerOfMass_;
}

// Just stores the target, so a second call before it is used replaces the first.
void Rigidbody::MovePosition(const Vector3& p) { pendingPosition_ = p; }

void Rigidbody::MoveRotation(const Quaternion& q) { pendingRotation_ = q.normalized(); }

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Bullet wants the offset from the centre of mass in world axes here, despite the function's
    // name. Spinning at 2 rad/s about y, a point 3 m along x gains (0, 0, -6).
    return FromBullet(body_->getVelocityInLocalPoint(ToBullet(worldPoint - worldCenterOfMass())));
}

bool Rigidbody::IsSleeping() const { return inWorld_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (!kinematic_) body_->activate(true);
}

void Rigidbody::Sleep() {
    if (kinematic_) return;
    // Cleared so that the body does not resume its old motion when it is woken.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

// --- forces ----------------------------------------------------------------------------------

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (kinematic_) return;
    btVector3 f = ToBullet(force);
    // For a 2 kg body, a 0.02 s step and an input of 10, the speed changes by 0.1 with Force, 0.2
    // with Acceleration, 5 with Impulse and 10 with VelocityChange.
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(f); break;
        case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            // setLinearVelocity ignores the frozen axes, so the factor is applied by hand; the
            // apply calls above do it themselves.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (kinematic_) return;
    btVector3 f = ToBullet(force);
    btVector3 arm = ToBullet(worldPoint - worldCenterOfMass());
    switch (mode) {
        case ForceMode::Force: body_->applyForce(f, arm); break;
        case ForceMode::Acceleration: body_->applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: body_->applyImpulse(f, arm); break;
        // The mass cancels Bullet's division by it, so the centre gains exactly the given velocity
        // on free axes, while the spin from the arm still depends on the inertia.
        case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, arm); break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (kinematic_) return;
    btVector3 t = ToBullet(torque);
    // Turns an angular acceleration into a torque. The moments belong to the body's axes, so the
    // vector is rotated into them, scaled and rotated back. Unrotated, moments (1, 2, 3) and
    // acceleration (0, 5, 0) give (0, 10, 0).
    auto inWorldInertia = [this](const Vector3& acceleration) {
        Quaternion r = rotation();
        return ToBullet(r * Vector3::Scale(inertia_, rotateByInverse(r, acceleration)));
    };
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(t); break;
        case ForceMode::Acceleration: body_->applyTorque(inWorldInertia(torque)); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(transform().TransformDirection(localTorque), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vector3 target = worldCenterOfMass();
    float distance = Vector3::Distance(target, centre);
    if (radius > 0 && distance > radius) return;
    // Falls off linearly: force 100 with radius 10 at distance 4 gives 60. A radius of zero or
    // less means full force at any distance.
    float falloff = radius > 0 ? 1 - distance / radius : 1;
    // Lowering the centre tilts the push upwards; the falloff still uses the real centre.
    Vector3 apparentCentre = centre - Vector3::up() * upwardsModifier;
    Vector3 direction = (target - apparentCentre).normalized();
    // A body exactly at the apparent centre has no direction away from it, so it is pushed
    // straight up.
    if (direction == Vector3::zero()) direction = Vector3::up();
    AddForce(direction * (force * falloff), mode);
}

// --- Bullet side -----------------------------------------------------------------------------

void Rigidbody::ApplyMassProperties() {
    // Only Bullet sees the zero mass; mass_ and inertia_ keep their values for the return to
    // dynamic.
    if (kinematic_)
        body_->setMassProps(0, btVector3(0, 0, 0));
    else
        body_->setMassProps(mass_, ToBullet(inertia_));
    // setMassProps stores the inverse inertia in local axes; this refreshes the world-axes copy
    // that torque impulses use.
    body_->updateInertiaTensor();
    // setMassProps marks a massless body static; a kinematic body is not static to Bullet.
    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
    if (kinematic_)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
}

void Rigidbody::ApplyMotionMode() {
    ApplyMassProperties();
    if (kinematic_) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        // Bullet derives a kinematic body's velocity from the difference between these two poses,
        // so making them equal keeps an old gap from being read as speed.
        body_->setInterpolationWorldTransform(body_->getWorldTransform());
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Must be the forced call: activate alone cannot leave DISABLE_DEACTIVATION, which a
        // formerly kinematic body still has.
        body_->forceActivationState(ACTIVE_TAG);
        body_->activate(true);
    }
    int flags = body_->getFlags();
    // Without this flag Bullet would overwrite the body's own zero gravity with the world's when
    // the body is added.
    body_->setFlags(useGravity_ ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    Vector3 g = useGravity_ ? PhysicsWorld::get().gravity() : Vector3::zero();
    body_->setGravity(ToBullet(g));
    ApplyFactors();
    ApplyContinuousDetection();
}

void Rigidbody::ApplyDamping(float stepSeconds) {
    dampingStep_ = stepSeconds;
    body_->setDamping(dampingFor(drag_, stepSeconds), dampingFor(angularDrag_, stepSeconds));
}

void Rigidbody::ApplyFactors() {
    auto free = [this](RigidbodyConstraints flag) { return HasFlag(constraints_, flag) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                     free(RigidbodyConstraints::FreezePositionY),
                                     free(RigidbodyConstraints::FreezePositionZ)));
    // A factor of 0 cancels changes on that world axis; freezing only Y gives (1, 0, 1).
    body_->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                      free(RigidbodyConstraints::FreezeRotationY),
                                      free(RigidbodyConstraints::FreezeRotationZ)));
}

void Rigidbody::ApplyContinuousDetection() {
    if (detection_ == CollisionDetectionMode::Discrete) {
        // A threshold of zero switches Bullet's sweep off.
        body_->setCcdMotionThreshold(0);
        return;
    }
    // Sweep when a step moves the body by more than its half thickness.
    btVector3 lo, hi;
    body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 size = hi - lo;
    // A shape of 2 by 0.5 by 4 gives a threshold of 0.25 and a sphere of radius 0.225. The 0.01
    // floor keeps a flat shape from reaching zero, which would disable the sweep. The result
    // depends on the current shape, so it must be redone after a shape change.
    float half = 0.5f * std::max(0.01f, std::min({size.x(), size.y(), size.z()}));
    body_->setCcdMotionThreshold(half);
    body_->setCcdSweptSphereRadius(half * 0.9f);
}

Vector3 Rigidbody::bodyOriginFor(const Vector3& objectPosition, const Quaternion& objectRotation) const {
    return objectPosition + objectRotation * centerOfMass_;
}

void Rigidbody::placeBody(const Vector3& objectPosition, const Quaternion& objectRotation, bool sweep) {
    btTransform pose(ToBullet(objectRotation), ToBullet(bodyOriginFor(objectPosition, objectRotation)));
    body_->setWorldTransform(pose);
    // With sweep the previous pose is kept, so Bullet can see the move as motion; otherwise it is
    // a jump.
    if (!sweep) body_->setInterpolationWorldTransform(pose);
    // Refreshes the broadphase box now, so queries before the next step find the body in its new
    // place.
    if (inWorld_) PhysicsWorld::get().bullet().updateSingleAabb(body_.get());
    if (!kinematic_) body_->activate(true);
}

// Needs centerOfMass_ to be settled already, since the distances below are measured from it.
Vector3 Rigidbody::inertiaFromParts(const std::vector<PartLayout>& parts, float totalVolume) const {
    if (parts.empty()) return Vector3::one() * (mass_ / 6);  // a unit cube's
    float moments[3] = {0, 0, 0};
    for (const PartLayout& part : parts) {
        float m = mass_ * massShare(part.volume, totalVolume, parts.size());
        btVector3 own;
        part.collider->shape_->calculateLocalInertia(m, own);
        // The part's principal moments turned into the body's axes (diagonal only)...
        btMatrix3x3 r(ToBullet(part.rotation));
        // A quarter turn about z, for example, swaps the part's x and y moments.
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j) moments[k] += r[k][j] * r[k][j] * own[j];
        // ...plus its distance from the centre of mass.
        Vector3 d = part.position - centerOfMass_;
        // A 2 kg part 3 m away along x adds nothing about x and 18 about both y and z.
        moments[0] += m * (d.y * d.y + d.z * d.z);
        moments[1] += m * (d.x * d.x + d.z * d.z);
        moments[2] += m * (d.x * d.x + d.y * d.y);
    }
    return {moments[0], moments[1], moments[2]};
}

void Rigidbody::DropShape() {
    // The body is pointed at the empty shape before the compound it may be using is freed.
    body_->setCollisionShape(emptyShape_.get());
    compound_.reset();
    shapeDirty_ = true;
}

void Rigidbody::RebuildShape() {
    Vector3 objectPosition = transform().position();
    Quaternion objectRotation = transform().rotation();
    Quaternion toLocal = Quaternion::Inverse(objectRotation);

    std::vector<PartLayout> parts;
    float totalVolume = 0;
    for (Collider* c : parts_) {
        PartLayout part{c, toLocal * (c->worldCenter() - objectPosition), toLocal * c->transform().rotation(),
                        c->Volume(c->shapeScale_)};
        // The collider keeps its own copy of its place in the body, still relative to the object's
        // origin.
        c->partPosition_ = part.position;
        c->partRotation_ = part.rotation;
        totalVolume += part.volume;
        parts.push_back(part);
    }

    if (!centerOfMassSet_) {
        Vector3 centre;
        // Parts of volume 1 at x = 0 and volume 3 at x = 4 put the centre at x = 3.
        for (const PartLayout& part : parts)
            centre += part.position * massShare(part.volume, totalVolume, parts.size());
        centerOfMass_ = centre;
    }

    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = emptyShape_.get();
    // One collider centred on the centre of mass needs no compound around it.
    bool single = parts.size() == 1 && parts[0].position == centerOfMass_ &&
                  parts[0].rotation == Quaternion::identity();
    if (single) {
        shape = parts[0].collider->shape_.get();
    } else if (!parts.empty()) {
        // The flag asks Bullet for a bounding tree over the children, used only above eight parts.
        // Children are added in parts_ order, so child indices match it.
        compound = std::make_unique<btCompoundShape>(parts.size() > 8);
        for (const PartLayout& part : parts)
            compound->addChildShape(ToBullet(part.position - centerOfMass_, part.rotation),
                                    part.collider->shape_.get());
        shape = compound.get();
    }
    body_->setCollisionShape(shape);
    // The old compound is released here, after the body has already switched to the new shape.
    compound_ = std::move(compound);

    if (!inertiaSet_) inertia_ = inertiaFromParts(parts, totalVolume);
    // Comes after the shape and inertia are set, because it hands the moments to Bullet and sizes
    // continuous detection from the shape.
    ApplyMotionMode();
    // The centre may have moved while the object did not, so the Bullet pose is recomputed,
    // without a sweep, to keep that shift from counting as motion.
    placeBody(objectPosition, objectRotation, false);
    shapeDirty_ = false;
}

}  // namespace engine
