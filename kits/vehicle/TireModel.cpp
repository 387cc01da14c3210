#include "kits/vehicle/TireModel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vehicle {

namespace {
constexpr float B = 10.0f, C = 1.65f, E = 0.97f;

// The curve sampled every 1/256 of slip ratio across the table's reach, with its exact slope,
// so that cubic Hermite pieces reproduce it.
constexpr int kPerUnit = 256;
constexpr int kSamples = static_cast<int>(2 * TireModel::kTableReach) * kPerUnit + 1;

std::array<TireModel::CurvePoint, kSamples> BuildTable() {
    std::array<TireModel::CurvePoint, kSamples> t{};
    for (int i = 0; i < kSamples; ++i) {
        float s = -TireModel::kTableReach + static_cast<float>(i) / kPerUnit;
        t[static_cast<size_t>(i)] = {TireModel::ForceCurve(s), TireModel::ForceCurveSlope(s)};
    }
    return t;
}
// Built before main: a function's own static would be checked on every lookup.
const std::array<TireModel::CurvePoint, kSamples> kTable = BuildTable();
}  // namespace

float TireModel::ForceCurve(float s) {
    float bs = B * s;
    return std::sin(C * std::atan(bs - E * (bs - std::atan(bs))));
}

float TireModel::ForceCurveSlope(float s) {
    float bs = B * s;
    float u = bs - E * (bs - std::atan(bs));
    float du = B * (1 - E + E / (1 + bs * bs));
    return std::cos(C * std::atan(u)) * C / (1 + u * u) * du;
}

TireModel::CurvePoint TireModel::Curve(float s) { return Lookup(s); }

// Inline in the step: each wheel reads the curve five times a physics step.
inline TireModel::CurvePoint TireModel::Lookup(float s) {
    if (!(std::fabs(s) < kTableReach)) return {ForceCurve(s), ForceCurveSlope(s)};
    float x = (s + kTableReach) * kPerUnit;
    int i = std::min(static_cast<int>(x), kSamples - 2);
    float t = x - static_cast<float>(i);
    const CurvePoint& a = kTable[static_cast<size_t>(i)];
    const CurvePoint& b = kTable[static_cast<size_t>(i + 1)];
    const float h = 1.0f / kPerUnit;
    float t2 = t * t, t3 = t2 * t;
    float value = (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * h * a.slope + (3 * t2 - 2 * t3) * b.value +
                  (t3 - t2) * h * b.slope;
    float slope = (6 * t2 - 6 * t) * (a.value - b.value) / h + (3 * t2 - 4 * t + 1) * a.slope + (3 * t2 - 2 * t) * b.slope;
    return {value, slope};
}

float TireModel::SlipRatio(float wheelSurfaceSpeed, float groundSpeed) {
    return (wheelSurfaceSpeed - groundSpeed) / std::max(std::fabs(groundSpeed), kMinSlipSpeed);
}

float TireModel::Step(Wheel& w, const Load& load, float dt, int substeps) {
    substeps = std::max(substeps, 1);
    float h = dt / static_cast<float>(substeps);
    float denom = std::max(std::fabs(load.groundSpeed), kMinSlipSpeed);
    float peak = load.grip * load.normalForce;
    float forceSum = 0;
    // The ground speed holds for the whole step, so the curve at the end of one substep is the
    // curve at the start of the next.
    CurvePoint curve = Lookup(SlipRatio(w.angularVelocity * load.radius, load.groundSpeed));
    for (int i = 0; i < substeps; ++i) {
        float fx = peak * curve.value;
        // The tyre force pushes back on the wheel; its slope against spin makes the explicit
        // step stiff at low speed, so the spin is solved semi-implicitly with that slope.
        float slope = peak * curve.slope;  // N per unit slip
        float stiffness = std::max(slope, 0.0f) * load.radius * load.radius / denom;  // N m per rad/s
        float netTorque = load.driveTorque - fx * load.radius;
        float free = w.angularVelocity + h * netTorque / (load.inertia + h * stiffness);
        // Brakes slow the spin but never turn it the other way.
        float brakeDelta = h * load.brakeTorque / (load.inertia + h * stiffness);
        if (free > 0)
            free = std::max(0.0f, free - brakeDelta);
        else
            free = std::min(0.0f, free + brakeDelta);
        w.angularVelocity = free;
        w.slipRatio = SlipRatio(w.angularVelocity * load.radius, load.groundSpeed);
        curve = Lookup(w.slipRatio);
        forceSum += peak * curve.value;
    }
    w.force = forceSum / static_cast<float>(substeps);
    if (load.normalForce <= 0) w.force = 0;
    return w.force;
}

}  // namespace vehicle
