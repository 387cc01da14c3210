#pragma once
#include "engine/math/Vector3.h"

namespace vehicle {

// The AI driver's decisions as plain functions of positions and speeds, so they can be
// reasoned about (and tested) without a physics world.
struct SteeringMath {
    // Steering -1..1 that carries a truck with this wheelbase through `target` along a
    // circular arc (pure pursuit). Targets behind the truck give full lock towards them.
    static float PursuitSteer(const engine::Vector3& position, const engine::Vector3& forward,
                              const engine::Vector3& target, float wheelbase, float maxSteerDegrees);

    // How far ahead along the line the driver looks: further at speed, so the line is smooth.
    static float LookaheadDistance(float speedKmh);

    // The fastest a truck can take a bend that turns `turnDegrees` within `metres`, with
    // `lateralGrip` the sideways acceleration it holds (m/s^2), never below kSlowestBendKmh.
    // Straights give `topSpeedKmh`.
    static constexpr float kSlowestBendKmh = 20.0f;
    static float CornerSpeedKmh(float turnDegrees, float metres, float lateralGrip, float topSpeedKmh);

    // Distance needed to slow from one speed to another at `deceleration` m/s^2.
    static float BrakingDistance(float fromKmh, float toKmh, float deceleration);

    // Throttle and brake (0..1 each) that bring `speedKmh` to `targetKmh`.
    struct Pedals {
        float throttle = 0;
        float brake = 0;
    };
    static Pedals HoldSpeed(float speedKmh, float targetKmh);

    // Whether `target` lies within `halfAngleDegrees` of the truck's heading.
    static bool IsAhead(const engine::Vector3& position, const engine::Vector3& forward, const engine::Vector3& target,
                        float halfAngleDegrees);
};

}  // namespace vehicle
