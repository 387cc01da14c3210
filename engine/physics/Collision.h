#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnCollisionEnter and OnCollisionExit receive: the other side of the contact. The
// pointers stay valid for the rest of the frame (objects are destroyed at its end).
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the rigid body the other collider belongs to, if any
    GameObject* gameObject = nullptr;  // the other rigid body's object, else the other collider's
    Transform* transform = nullptr;    // that object's transform
    // Velocity of the other body minus this one's, just before they met (zero on exit).
    Vector3 relativeVelocity;
    // Where they touch (empty on exit).
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace engine
