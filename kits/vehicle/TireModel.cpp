#include "kits/vehicle/TireModel.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {
constexpr float B = 10.0f, C = 1.65f, E = 0.97f;
}

float TireModel::ForceCurve(float s) {
    float bs = B * s;
    return std::sin(C * std::atan(bs - E * (bs - std::atan(bs))));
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
    for (int i = 0; i < substeps; ++i) {
        float s = SlipRatio(w.angularVelocity * load.radius, load.groundSpeed);
        float fx = peak * ForceCurve(s);
        // The tyre force pushes back on the wheel; its slope against spin makes the explicit
        // step stiff at low speed, so the spin is solved semi-implicitly with that slope.
        const float ds = 1e-3f;
        float slope = peak * (ForceCurve(s + ds) - ForceCurve(s - ds)) / (2 * ds);  // N per unit slip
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
        forceSum += peak * ForceCurve(SlipRatio(w.angularVelocity * load.radius, load.groundSpeed));
    }
    w.slipRatio = SlipRatio(w.angularVelocity * load.radius, load.groundSpeed);
    w.force = forceSum / static_cast<float>(substeps);
    if (load.normalForce <= 0) w.force = 0;
    return w.force;
}

}  // namespace vehicle
