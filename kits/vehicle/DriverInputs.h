#pragma once

namespace vehicle {

// What a driver asks of a truck in one step, whoever the driver is (keyboard, touch controls,
// AI). Throttle, brake and handbrake run 0..1, steer -1 (left) .. 1 (right). Boost 1 means no
// boost; above 1 the engine takes nitro (the touch controls' nitro sets 5).
struct DriverInputs {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    float handbrake = 0;
    float boost = 1;
    // Players: holding the brake at a standstill selects reverse, and the brake then drives
    // backwards (the usual arcade convention). AI drivers switch that off and ask for reverse
    // outright, with the throttle driving backwards.
    bool autoReverse = true;
    bool reverse = false;

    bool any() const { return throttle > 0 || brake > 0 || steer != 0 || handbrake > 0; }
};

}  // namespace vehicle
