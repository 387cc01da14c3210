#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "kits/vehicle/DriverInputs.h"

namespace vehicle {

// One truck's state as its owner sends it: where it is, how it moves, what its driver
// presses, and when (server time in seconds, the same clock on every client).
struct SyncedState {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 velocity;         // m/s
    engine::Vector3 angularVelocity;  // rad/s, world axes
    DriverInputs inputs;
    double serverTime = 0;
};

}  // namespace vehicle
