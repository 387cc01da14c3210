/*
 * Stateless formulas for steering at a point and choosing a speed. Directions are compared on the
 * ground plane, so slopes do not affect them. Speeds come in as km/h and are converted to m/s
 * where distances or accelerations are involved.
 */
#include "kits/vehicle/SteeringMath.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace vehicle {

using engine::Mathf;
using engine::Vector3;

namespace {
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}
}  // namespace

float SteeringMath::PursuitSteer(const Vector3& position, const Vector3& forward, const Vector3& target,
                                 float wheelbase, float maxSteerDegrees) {
    Vector3 toTarget = Flat(target - position);
    Vector3 heading = Flat(forward).normalized();
    float distance = toTarget.magnitude();
    if (distance < 1e-3f || heading.sqrMagnitude() == 0) return 0;
    float alpha = Vector3::SignedAngle(heading, toTarget, Vector3::up()) * Mathf::Deg2Rad;
    // Behind the truck the sine shrinks again and would steer less, so full lock is used.
    if (std::fabs(alpha) > Mathf::PI * 0.5f) return alpha > 0 ? 1.0f : -1.0f;
    // Angle of the arc through the target: wheelbase 4 m, 30 degrees off and 20 m away gives
    // atan(0.2), about 11.3 degrees.
    float wheelAngle = std::atan2(2.0f * wheelbase * std::sin(alpha), distance) * Mathf::Rad2Deg;
    return std::clamp(wheelAngle / std::max(maxSteerDegrees, 1.0f), -1.0f, 1.0f);
}

float SteeringMath::LookaheadDistance(float speedKmh) {
    return std::clamp(7.0f + std::fabs(speedKmh) * 0.22f, 8.0f, 32.0f);
}

float SteeringMath::CornerSpeedKmh(float turnDegrees, float metres, float lateralGrip, float topSpeedKmh) {
    if (turnDegrees < 4.0f) return topSpeedKmh;
    // Arc length over angle: 90 degrees in 30 m is a radius of about 19 m.
    float radius = std::max(metres, 1.0f) / (turnDegrees * Mathf::Deg2Rad);
    float speed = std::sqrt(std::max(lateralGrip, 0.1f) * radius) * 3.6f;
    return std::clamp(speed, kSlowestBendKmh, topSpeedKmh);
}

float SteeringMath::BrakingDistance(float fromKmh, float toKmh, float deceleration) {
    float v0 = fromKmh / 3.6f, v1 = std::max(toKmh, 0.0f) / 3.6f;
    if (v0 <= v1) return 0;
    // From 72 to 36 km/h at 5 m/s²: (400 - 100) / 10 = 30 m.
    return (v0 * v0 - v1 * v1) / (2.0f * std::max(deceleration, 0.1f));
}

SteeringMath::Pedals SteeringMath::HoldSpeed(float speedKmh, float targetKmh) {
    Pedals p;
    float error = targetKmh - speedKmh;
    // Up to 4 km/h too fast, neither pedal is pressed, which avoids flicking between them.
    if (error > 0) {
        p.throttle = std::clamp(error / 12.0f, 0.15f, 1.0f);
    } else if (error < -4.0f) {
        p.brake = std::clamp(-error / 20.0f, 0.1f, 1.0f);
    }
    return p;
}

bool SteeringMath::IsAhead(const Vector3& position, const Vector3& forward, const Vector3& target,
                           float halfAngleDegrees) {
    Vector3 to = Flat(target - position);
    // A target at the truck's own position has no direction and counts as ahead.
    if (to.sqrMagnitude() < 1e-6f) return true;
    return Vector3::Angle(Flat(forward), to) <= halfAngleDegrees;
}

}  // namespace vehicle
