/*
 * Each LateUpdate smooths yaw, height and distance towards the target, and placeBehind turns the
 * three into a camera pose. Yaw and height start from the camera's own transform, while the
 * distance and the two spring speeds carry over between frames in fields. SnapChase fills the same
 * fields with their resting values and so skips the smoothing.
 */
#include "game/presentation/CarSmoothFollow.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/CarController.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void CarSmoothFollow::Start() { lookAtVector = Vector3(0, lookAtHeight, 0); }

float CarSmoothFollow::targetSpeed() const {
    engine::Rigidbody* body = parentRigidbody.get();
    return body ? body->velocity().magnitude() : 0.0f;
}

void CarSmoothFollow::LateUpdate() {
    engine::GameObject* followed = target.get();
    if (!followed) return;
    const float dt = engine::Time::deltaTime();
    const engine::Transform& t = followed->transform();

    wantedHeight = t.position().y + height;
    currentHeight = transform().position().y;
    wantedRotationAngle = t.eulerAngles().y;
    currentRotationAngle = transform().eulerAngles().y;

    currentRotationAngle =
        Mathf::SmoothDampAngle(currentRotationAngle, wantedRotationAngle, yVelocity, rotationSnapTime, dt);
    // Closes a share of the gap per frame: with a damping of 2 and a frame of 0.02 s, 4 percent of
    // it.
    currentHeight = Mathf::Lerp(currentHeight, wantedHeight, heightDamping * dt);
    // The distance goes through the same angle spring as the yaw (the smoothing the camera
    // was tuned with); at the distances a camera keeps it is an ordinary critically damped one.
    usedDistance = Mathf::SmoothDampAngle(usedDistance, restingDistance(targetSpeed()), zVelocity, distanceSnapTime, dt);
    placeBehind(t.position());
}

void CarSmoothFollow::placeBehind(const Vector3& at) {
    wantedPosition = Vector3(at.x, currentHeight, at.z);
    // The offset follows the smoothed yaw, not the target's, so the camera lags behind in a turn.
    wantedPosition += Quaternion::Euler(0, currentRotationAngle, 0) * Vector3(0, 0, -usedDistance);
    transform().setPosition(wantedPosition);
    transform().LookAt(at + lookAtVector);
}

// A null car clears both references, after which LateUpdate and SnapChase return without moving
// the camera.
void CarSmoothFollow::SetChaseTarget(vehicle::CarController* car) {
    target = engine::Ref<engine::GameObject>(car ? &car->gameObject() : nullptr);
    parentRigidbody = engine::Ref<engine::Rigidbody>(car ? car->rigidbody() : nullptr);
}

void CarSmoothFollow::SnapChase() {
    engine::GameObject* followed = target.get();
    if (!followed) return;
    const engine::Transform& t = followed->transform();
    currentRotationAngle = wantedRotationAngle = t.eulerAngles().y;
    currentHeight = wantedHeight = t.position().y + height;
    usedDistance = restingDistance(targetSpeed());
    // Leftover spring speed from before the jump would otherwise push the camera off its new
    // place.
    yVelocity = zVelocity = 0;
    placeBehind(t.position());
}
