#include "game/core/TruckStats.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/progress/PlayerCar.h"
#include "kits/vehicle/CarController.h"

namespace {
// The starting truck's engine at its stat of 20.
constexpr float kTorquePerAcceleration = 1150.0f / 20.0f;
// A stat read from a save is never trusted to be sane: a truck always has some pull and grip.
float atLeast(float value, float floor) { return std::isfinite(value) ? std::max(value, floor) : floor; }
}  // namespace

float TruckStats::TopSpeedKmh(float speed) { return atLeast(speed, 30); }

float TruckStats::EngineTorque(float acceleration) { return atLeast(acceleration, 5) * kTorquePerAcceleration; }

// Control 55 is the kit's standard truck (grip 1.0825, a 34 degree lock); every 10 points
// add 1.5 % grip and most of a degree of lock, up to 150.
namespace {
constexpr float kStandardControl = 55;
constexpr float kMostControl = 150;
}  // namespace

float TruckStats::TyreGrip(float control) { return 1.0f + std::min(atLeast(control, 0), kMostControl) * 0.0015f; }

float TruckStats::SteerDegrees(float control) {
    return 34.0f + (std::min(atLeast(control, 0), kMostControl) - kStandardControl) * 0.08f;
}

// N2O 50 gives the kit's standard boost; 100 pushes a third harder.
float TruckStats::NitroPower(float n2o) { return 0.2f + std::min(atLeast(n2o, 0), 250.0f) * 0.002f; }

void TruckStats::Apply(engine::GameObject& truck, const PlayerCar& stats) {
    auto* car = truck.GetComponent<vehicle::CarController>();
    if (!car) return;
    car->maxSpeed = TopSpeedKmh(stats.Speed);
    car->setup.maxSpeedKmh = car->maxSpeed;
    car->setup.engineTorque = EngineTorque(stats.Acceleration);
    car->setup.tireGrip = TyreGrip(stats.Control);
    car->setup.maxSteerDegrees = SteerDegrees(stats.Control);
    car->setup.nitroPower = NitroPower(stats.N2O);
}
