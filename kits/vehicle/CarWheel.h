#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace vehicle {

class CarController;

// What a wheel touches: where, which way the ground faces, and how the tyre slips there.
struct WheelHit {
    engine::Vector3 point;
    engine::Vector3 normal{0, 1, 0};
    float forwardSlip = 0;   // slip ratio: 0 rolling, above 0 spinning, -1 locked
    float sidewaysSlip = 0;  // sideways slide against rolling speed, + to the right
    float force = 0;         // N the suspension presses with
};

// One wheel of a truck, on a child object of the truck placed where the suspension meets
// the body. The car controller builds its raycast wheels from these when it starts; after
// every physics step the wheel reports its contact and slip, and places `visual` (the tyre's
// mesh object, if any) where the tyre is.
class CarWheel : public engine::Component {
public:
    float radius = 0.55f;
    float suspensionRest = 0.55f;
    float suspensionTravel = 0.35f;
    bool steer = false;
    bool drive = true;
    bool handbrake = false;
    engine::Ref<engine::GameObject> visual;

    // False in the air; otherwise fills `hit`.
    bool GetGroundHit(WheelHit& hit) const;
    bool isGrounded() const { return grounded_; }
    float rpm() const { return rpm_; }
    float steerAngle() const { return steerAngle_; }
    CarController* car() const { return car_; }

    // Called by the car controller.
    void Attach(CarController* car, int index) {
        car_ = car;
        index_ = index;
    }
    int index() const { return index_; }
    void Report(bool grounded, const WheelHit& hit, float rpm, float steerDegrees);

private:
    CarController* car_ = nullptr;
    int index_ = -1;
    bool grounded_ = false;
    WheelHit hit_;
    float rpm_ = 0, steerAngle_ = 0;
};

}  // namespace vehicle
