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

// Control 0 is a truck on worn tyres (grip 1.0, a 30 degree lock); every 10 points add 1.5 %
// grip and most of a degree of lock.
float TruckStats::TyreGrip(float control) { return 1.0f + atLeast(control, 0) * 0.0015f; }

float TruckStats::SteerDegrees(float control) { return 30.0f + std::min(atLeast(control, 0), 200.0f) * 0.08f; }

// N2O 50 gives the kit's standard boost; a full tank of 100 pushes a third harder.
float TruckStats::NitroPower(float n2o) { return 0.2f + atLeast(n2o, 0) * 0.002f; }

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
