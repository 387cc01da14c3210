#pragma once
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "engine/physics/Physics.h"
#include "engine/physics/QueryFilter.h"

namespace engine {

class Collider;
class Rigidbody;

// The wheel rays of a Bullet raycast vehicle: they skip the vehicle's own body, triggers
// (checkpoints, pickups) and layers outside the mask, which Bullet's default raycaster does
// not. Give it to btRaycastVehicle in place of btDefaultVehicleRaycaster.
class VehicleRaycaster : public btVehicleRaycaster {
public:
    explicit VehicleRaycaster(const Rigidbody& chassis, int layerMask = Physics::DefaultRaycastLayers);

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    // What the latest ray hit (null when it hit nothing); valid for the rest of the frame.
    Collider* lastHit() const { return lastHit_; }

private:
    QueryFilter filter_;
    Collider* lastHit_ = nullptr;
};

}  // namespace engine
