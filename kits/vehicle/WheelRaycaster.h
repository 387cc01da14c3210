#pragma once
#include <vector>

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionWorld;
class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace vehicle {

// Casts a truck's suspension rays into the world, skipping the truck's own body and anything
// that does not push back (triggers such as pickups, nitro pads and brake zones).
//
// Boxes are hit analytically: Bullet's convex ray test misses or misplaces hits on large boxes
// (a ground slab of a few hundred metres), which makes wheels lose the road for a step at
// speed. Other shapes go through Bullet's exact single-object ray test.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btCollisionWorld* world, const btCollisionObject* chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    // Ray against one box (half extents in its own frame). Returns the hit fraction of
    // from..to, or a value above 1 for a miss; `normal` gets the face normal.
    static float RayBox(const btVector3& from, const btVector3& to, const btTransform& box, const btVector3& halfExtents,
                        btVector3& normal);

private:
    // The nearest hit on one shape of an object; fraction above 1 for none.
    float castShape(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                    const btCollisionShape* shape, const btTransform& pose, btVector3& normal) const;

    btCollisionWorld* world_;
    const btCollisionObject* chassis_;
    std::vector<const btCollisionObject*> candidates_;
};

}  // namespace vehicle
