/*
 * Places the player's view in LateUpdate, either by its own geometry or by handing the chase mode
 * to a ChaseViewFollower on the same object. The built-in chase views smooth yaw, height and
 * distance from the values kept since the last placement. A new target or mode makes those values
 * stale, so both clear `placed_` and the next placement jumps straight to its goal.
 */
#include "kits/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/ChaseViewFollower.h"
#include "kits/vehicle/HoodViewReceiver.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace vehicle {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

// Registering can call SetTarget straight back when the player's truck is already known.
void VehicleCamera::Awake() { VehicleSceneManager::Get()->RegisterCamera(this); }

void VehicleCamera::OnDestroy() {
    // Instance() is used here because Get() could create a new registry during teardown. The slot
    // is cleared only if no other camera has taken it.
    if (VehicleSceneManager* registry = VehicleSceneManager::Instance())
        if (registry->activePlayerCamera.get() == this) registry->activePlayerCamera.reset();
}

void VehicleCamera::SetCameraMode(int mode) {
    if (mode < 0 || mode >= ModeCount) return;
    int previous = mode_;
    mode_ = mode;
    if (mode_ == Hood)
        notifyHood(true);
    else
        notifyHood(false);
    if (previous != mode_) placed_ = false;
}

void VehicleCamera::notifyHood(bool entering) {
    CarController* car = target_.get();
    if (!car) return;
    for (auto& c : car->gameObject().components())
        if (auto* receiver = dynamic_cast<HoodViewReceiver*>(c.get())) {
            if (entering)
                receiver->showHoodCamera();
            else
                receiver->HideHoodCamera();
        }
}

void VehicleCamera::SetTarget(CarController* car) {
    if (target_.get() == car) return;
    // Must run before `target_` changes, since notifyHood talks to whatever truck `target_` holds.
    if (mode_ == Hood) notifyHood(false);  // the old truck gets its body back
    target_ = car;
    placed_ = false;
    if (ChaseViewFollower* follower = chaseFollower()) follower->SetChaseTarget(car);
    if (mode_ == Hood) notifyHood(true);
}

ChaseViewFollower* VehicleCamera::chaseFollower() const {
    // A follower awaiting destruction is skipped, so the built-in chase view takes over at once.
    for (auto& c : gameObject().components())
        if (auto* follower = dynamic_cast<ChaseViewFollower*>(c.get()); follower && !c->isPendingDestroy())
            return follower;
    return nullptr;
}

void VehicleCamera::handOverChase(ChaseViewFollower* follower, bool toFollower) {
    auto* component = dynamic_cast<engine::Component*>(follower);
    if (component && component->enabled() != toFollower) component->setEnabled(toFollower);
}

bool VehicleCamera::cameraEnabled() const {
    if (engine::Component* c = camera.get()) return c->enabled();
    return selfEnabled_;
}

void VehicleCamera::setCameraEnabled(bool on) {
    selfEnabled_ = on;
    if (engine::Component* c = camera.get()) c->setEnabled(on);
}

void VehicleCamera::LateUpdate() {
    ChaseViewFollower* follower = chaseFollower();
    bool following = isFollowing && target_;
    // Comes before the early return so that the follower is also switched off when `isFollowing`
    // is cleared or the target is gone.
    if (follower) handOverChase(follower, following && mode_ == Chase);
    if (!following || (follower && mode_ == Chase)) return;
    place(engine::Time::deltaTime(), !placed_);
}

void VehicleCamera::Snap() {
    if (!target_) return;
    if (ChaseViewFollower* follower = chaseFollower(); follower && mode_ == Chase)
        follower->SnapChase();
    else
        place(0, true);
}

// Needs a live target; both callers check for one first.
void VehicleCamera::place(float dt, bool snap) {
    CarController* car = target_.get();
    const engine::Transform& t = car->transform();
    Vector3 at = t.position();
    Vector3 forward = t.forward();
    float targetYaw = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
    placed_ = true;

    switch (mode_) {
        case Hood: {
            transform().SetPositionAndRotation(t.TransformPoint(hoodOffset), t.rotation());
            return;
        }
        case Top: {
            // The view points straight down, so world up cannot orient it; the truck's heading
            // serves as the up direction instead.
            transform().SetPositionAndRotation(at + Vector3::up() * topHeight,
                                               Quaternion::LookRotation(Vector3::down(), forward));
            return;
        }
        default:
            break;
    }
    // Chase views: damped yaw and height behind the truck, further back at speed.
    float wantedDistance = (mode_ == FarChase ? distance * 1.8f : distance) + car->speed() * distancePerKmh;
    float wantedHeight = at.y + (mode_ == FarChase ? height * 1.6f : height);
    // With the default distances and a speed of 100, the wanted distance is 10 + 2 = 12 in the
    // near view and 18 + 2 = 20 in the far one. The height ignores speed.
    if (snap) {
        yaw_ = targetYaw;
        currentHeight_ = wantedHeight;
        usedDistance_ = wantedDistance;
    } else {
        // `targetYaw` jumps between 180 and -180 degrees, so a plain lerp would swing the camera
        // the long way round. At 60 frames per second the default damping closes about 6% of the
        // gap per frame (3.5 / 60).
        yaw_ = Mathf::LerpAngle(yaw_, targetYaw, rotationDamping * dt);
        currentHeight_ = Mathf::Lerp(currentHeight_, wantedHeight, heightDamping * dt);
        usedDistance_ = Mathf::Lerp(usedDistance_, wantedDistance, 2.0f * dt);
    }
    // Only yaw turns the offset, so the truck's pitch and roll do not swing the camera.
    Vector3 behind = Quaternion::Euler(0, yaw_, 0) * Vector3(0, 0, -usedDistance_);
    Vector3 position{at.x + behind.x, currentHeight_, at.z + behind.z};
    Vector3 look = at + Vector3::up() * lookAtHeight - position;
    transform().SetPositionAndRotation(position, Quaternion::LookRotation(look.sqrMagnitude() > 0 ? look : forward));
}

}  // namespace vehicle
