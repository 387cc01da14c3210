#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

class btCollisionShape;
class btCompoundShape;
class btEmptyShape;
class btRigidBody;

namespace engine {

class Collider;

// Puts an object under physics: the colliders on it and on its children (down to the next
// Rigidbody) form one body. A dynamic body falls, is pushed and writes its pose into the
// transform after every physics step; a kinematic body stays where its transform puts it and
// pushes dynamic ones. Moving the transform by hand moves the body there.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float kilograms);
    // Unity-style drag: the velocity loses drag x dt of itself every step.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // Turning kinematic stops the body where it is; turning back lets it fall from there.
    bool isKinematic() const { return kinematic_; }
    void setIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints frozen);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode);

    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    // Radians per second about world axes.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& w);

    // The body's pose; setting it moves body and transform at once.
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);

    // Centre of mass in the object's local frame; by default the volume-weighted centre of
    // the colliders.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments of inertia; by default computed from the colliders.
    Vector3 inertiaTensor() const { return inertia_; }
    void setInertiaTensor(const Vector3& moments);
    void ResetInertiaTensor();

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    // A blast at `centre`: the force falls off linearly to nothing at `radius` (a radius of 0
    // reaches everywhere at full force) and points from the centre, lowered by
    // `upwardsModifier`, through the body's centre of mass, so a positive modifier also lifts.
    void AddExplosionForce(float force, const Vector3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Moves the body during the next physics step: a kinematic body sweeps there and pushes
    // what it meets; a dynamic one is placed there. The transform follows after the step.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // Bullet's body, for code that builds on Bullet directly (a raycast vehicle's chassis).
    // It lives as long as this component; its origin is the centre of mass.
    btRigidBody* bulletBody() const { return body_.get(); }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class ContactTracker;
    friend class PhysicsWorld;

    struct PartLayout;
    void RebuildShape();
    void DropShape();
    void ApplyMotionMode();
    void ApplyMassProperties();
    void ApplyDamping(float stepSeconds);
    void ApplyFactors();
    void ApplyContinuousDetection();
    Vector3 inertiaFromParts(const std::vector<PartLayout>& parts, float totalVolume) const;
    Vector3 bodyOriginFor(const Vector3& objectPosition, const Quaternion& objectRotation) const;
    void placeBody(const Vector3& objectPosition, const Quaternion& objectRotation, bool sweep);

    // Settings.
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    Vector3 centerOfMass_;
    bool centerOfMassSet_ = false;
    Vector3 inertia_ = Vector3::one() * (1.0f / 6.0f);
    bool inertiaSet_ = false;

    // Bullet side.
    std::unique_ptr<btEmptyShape> emptyShape_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> parts_;      // colliders inside the compound, in child order
    std::vector<Collider*> followers_;  // triggers and concave meshes moving with the body

    // State kept by the physics world.
    int registryIndex_ = -1;
    bool inWorld_ = false;
    bool shapeDirty_ = true;
    unsigned seenVersion_ = 0;
    int seenLayer_ = 0;
    float dampingStep_ = 0;
    std::optional<Vector3> pendingPosition_;
    std::optional<Quaternion> pendingRotation_;
    bool movedByStep_ = false;
    bool activeBeforeStep_ = false;
    Vector3 velocityBeforeStep_;
};

}  // namespace engine
