#pragma once

namespace vehicle {

// The forward (driving and braking) half of a tyre, with its own wheel spin: Bullet's raycast
// vehicle rolls its wheels at ground speed and knows no spin, so the kit integrates each
// wheel's angular speed and turns the resulting slip ratio into a tyre force.
class TireModel {
public:
    struct Wheel {
        float angularVelocity = 0;  // rad/s, positive rolling forwards
        float slipRatio = 0;        // (wheel speed - ground speed) / ground speed, floored
        float force = 0;            // N along the wheel's forward direction, on the truck
    };

    // What one wheel feels during a step.
    struct Load {
        float groundSpeed = 0;   // m/s of the contact patch along the wheel's forward direction
        float normalForce = 0;   // N pressing the tyre onto the ground (0 in the air)
        float driveTorque = 0;   // N m from the engine, signed
        float brakeTorque = 0;   // N m, >= 0, opposes the spin
        float grip = 1;          // friction coefficient of tyre on road
        float radius = 0.5f;     // m
        float inertia = 15;      // kg m^2 of the wheel and what turns with it
    };

    // The force curve and its slope at one slip ratio.
    struct CurvePoint {
        float value = 0;
        float slope = 0;  // per unit of slip ratio
    };

    // Longitudinal force per unit load at a slip ratio: a Pacejka-like curve peaking near 10%
    // slip at 1.0 and falling to about 0.75 when the tyre spins or locks.
    static float ForceCurve(float slipRatio);
    static float ForceCurveSlope(float slipRatio);
    // The same curve read from a table (to within a millionth), as the step uses it: four
    // trucks' sixteen wheels evaluate it a few times each per physics step.
    static CurvePoint Curve(float slipRatio);
    static float SlipRatio(float wheelSurfaceSpeed, float groundSpeed);

    // Advances one wheel by `dt` in `substeps` stable (semi-implicit) steps and returns the
    // mean tyre force over the step, also stored in the wheel.
    static float Step(Wheel& wheel, const Load& load, float dt, int substeps = 4);

    // Below this ground speed the slip ratio is taken against this speed, so a truck at rest
    // neither divides by zero nor jitters.
    static constexpr float kMinSlipSpeed = 1.5f;
    // The table covers slip ratios within this reach; beyond it the formula is evaluated.
    static constexpr float kTableReach = 4.0f;

private:
    static CurvePoint Lookup(float slipRatio);
};

}  // namespace vehicle
