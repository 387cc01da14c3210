/*
 * Eases the driver figure's steering and lean poses each frame towards targets taken from the
 * truck that Awake looked up.
 */
#include "kits/vehicle/DriverCharacter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "kits/vehicle/CarController.h"

namespace vehicle {

void DriverCharacter::Awake() { car_ = gameObject().GetComponentInParent<CarController>(); }

void DriverCharacter::Update() {
    if (!enabledAnimator || !car_) return;
    float dt = engine::Time::deltaTime();
    steerPose_ = engine::Mathf::Lerp(steerPose_, car_->steerInput(), 8.0f * dt);
    // Leaning into the bend: sideways acceleration is speed times turn rate.
    float lean = std::clamp(car_->speed() / 3.6f * car_->steerInput() * 0.05f, -1.0f, 1.0f);
    // At 72 km/h and full steer the target is 20 * 0.05 = 1, already the clamp's limit.
    leanPose_ = engine::Mathf::Lerp(leanPose_, lean, 4.0f * dt);
}

}  // namespace vehicle
