/*
 * Start records the resting local position and Update sets the whole pose from it, so the bob does
 * not drift.
 */
#include "game/pickups/PickupSpinner.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

void PickupSpinner::Start() { rest_ = transform().localPosition(); }

void PickupSpinner::Update() {
    yaw_ = std::fmod(yaw_ + degreesPerSecond * engine::Time::deltaTime(), 360.0f);
    // A period of zero or less stops the bob instead of dividing by zero.
    const float phase = bobPeriod > 0 ? engine::Time::time() * 6.2831853f / bobPeriod : 0.0f;
    transform().setLocalRotation(engine::Quaternion::Euler(0, yaw_, 0));
    transform().setLocalPosition(rest_ + engine::Vector3{0, bobHeight * std::sin(phase), 0});
}
