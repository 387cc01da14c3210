#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "kits/vehicle/ChaseViewFollower.h"

namespace engine {
class Rigidbody;
}

// The match's chase camera: it sits behind the target with its yaw swung round by a
// critically damped spring (the short way round the circle), its height eased towards the
// target's, and a distance that grows with the speed of `parentRigidbody`. It runs after
// every frame update. On the kit camera rig it takes over the chase view (the rig switches
// it off in the other views and hands it the truck it follows).
class CarSmoothFollow : public engine::Component, public vehicle::ChaseViewFollower {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 20;
    float height = 5;
    float heightDamping = 2;
    float lookAtHeight = 0;
    engine::Ref<engine::Rigidbody> parentRigidbody;
    float rotationSnapTime = 0.3f;
    float distanceSnapTime = 0.5f;
    float distanceMultiplier = 0;  // metres further back per m/s of speed
    engine::Vector3 lookAtVector;

    float usedDistance = 0;
    float wantedRotationAngle = 0, wantedHeight = 0, currentRotationAngle = 0, currentHeight = 0;
    engine::Vector3 wantedPosition;
    float yVelocity = 0, zVelocity = 0;

    void Start() override;
    void LateUpdate() override;

    // The resting distance behind a target moving at `speed` (m/s).
    float restingDistance(float speed) const { return distance + speed * distanceMultiplier; }

    void SetChaseTarget(vehicle::CarController* car) override;
    void SnapChase() override;

private:
    float targetSpeed() const;
    void placeBehind(const engine::Vector3& at);
};
