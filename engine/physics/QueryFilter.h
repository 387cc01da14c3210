#pragma once
#include "engine/physics/QueryTriggerInteraction.h"

class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;

// Which colliders a ray, sweep or overlap may report: on a layer of the mask, not a trigger
// unless triggers are wanted, not being destroyed, and not part of an excluded body.
class QueryFilter {
public:
    QueryFilter(int layerMask, QueryTriggerInteraction triggers);

    void Exclude(const Rigidbody* body) { excluded_ = body; }
    // A first look at a Bullet object before its shapes are tested.
    bool MayReport(const btCollisionObject* object) const;
    bool Reports(const Collider* collider) const;

private:
    unsigned mask_;
    bool triggers_;
    const Rigidbody* excluded_ = nullptr;
};

}  // namespace engine
