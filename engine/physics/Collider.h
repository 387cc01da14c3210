#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btCollisionShape;
class btRigidBody;

namespace engine {

class Rigidbody;

// A shape on an object that other shapes can touch, hit with rays, or pass through when it is
// a trigger. Without a rigid body on the object or an ancestor it is static scenery; with one,
// it becomes part of that body and moves with it. Switching the component off takes the shape
// out of the world.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);

    // The rigid body this collider moves with: the nearest enabled Rigidbody on this object or
    // one of its ancestors, or null for static scenery.
    Rigidbody* attachedRigidbody() const;

    // World position of the shape's centre.
    Vector3 worldCenter() const { return transform().TransformPoint(localCenter()); }

    // Bullet's shape, once the physics world has built it (null before, or when the
    // description cannot make a shape, such as a mesh without triangles).
    btCollisionShape* bulletShape() const { return shape_.get(); }

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider();  // defined where the Bullet types are complete

    // Offset of the shape from the object's origin, in the object's local space.
    virtual Vector3 localCenter() const = 0;
    // A Bullet shape for the object's absolute world scale; null when the description is unusable.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    // The shape's volume at that scale; a rigid body shares its mass between its colliders by it.
    virtual float Volume(const Vector3& scale) const = 0;
    // False for shapes Bullet cannot move as part of a dynamic body (concave triangle meshes):
    // on a rigid body they follow it like a kinematic part instead.
    virtual bool convex() const { return true; }
    // Setters call this after changing the description, so that the shape is rebuilt.
    void DescriptionChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    // State kept by the physics world.
    std::unique_ptr<btCollisionShape> shape_;
    Vector3 shapeScale_;                       // the absolute scale shape_ was built for
    std::unique_ptr<btRigidBody> ownObject_;   // when it is not part of a rigid body's compound
    Rigidbody* body_ = nullptr;                // the body it is part of or follows
    bool isPart_ = false;                      // inside body_'s compound shape
    Vector3 partPosition_;                     // pose relative to body_'s object, when a part
    Quaternion partRotation_;
    int registryIndex_ = -1;
    unsigned seenVersion_ = 0;
    int seenLayer_ = 0;
    bool dirty_ = true;       // find its home again (registered, re-parented, description changed)
    bool shapeStale_ = true;  // the description changed since shape_ was built
    bool isTrigger_ = false;
};

}  // namespace engine
