#pragma once
#include <memory>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleRaycaster.h"

class btRaycastVehicle;
class btDiscreteDynamicsWorld;

namespace physics_bench {

// The driving scene built from engine objects and components: a MeshCollider track, loose
// bodies with box and sphere colliders, and vehicle chassis whose raycast vehicles are added
// to the engine's Bullet world.
class WrapperScene {
public:
    WrapperScene();
    ~WrapperScene();

    // One physics step through the engine system's hooks, as the frame runs them.
    void Step();
    // One whole engine frame lasting exactly one physics step.
    void StepFrame();
    int steps() const { return steps_; }
    float meanVehicleSpeed() const;

private:
    void kick();

    std::vector<engine::Rigidbody*> loose_;
    std::vector<std::unique_ptr<engine::VehicleRaycaster>> raycasters_;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
    int steps_ = 0;
};

}  // namespace physics_bench
