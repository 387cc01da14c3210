#pragma once
#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "kits/vehicle/DriverInputs.h"
#include "kits/vehicle/Drivetrain.h"
#include "kits/vehicle/HandlingPreset.h"
#include "kits/vehicle/TireModel.h"

namespace vehicle {

// One wheel of a truck, in the chassis frame (origin at the centre of mass, x right, y up,
// z forward).
struct WheelSetup {
    btVector3 connection{0, 0, 0};  // where the suspension meets the body
    float radius = 0.55f;
    float suspensionRest = 0.55f;    // spring length with no load
    float suspensionTravel = 0.35f;  // how far the spring may compress
    bool steer = false;
    bool drive = true;
    bool handbrake = false;
    bool front = false;
    int axle = 0;  // the two wheels of one axle share an anti-roll bar
};

// A truck's build and tune; the handling aids come from the chosen preset.
struct TruckSetup {
    float maxSpeedKmh = 140;
    float maxSteerDegrees = 34;
    float steerRate = 2.2f;            // of full lock per second
    float brakeTorque = 6500;          // N m per wheel at full brake
    float handbrakeTorque = 14000;     // N m per handbrake wheel
    float wheelInertia = 25;           // kg m^2 per wheel, drivetrain share included
    float tireGrip = 1.05f;            // tyre on tarmac
    float suspensionStiffness = 32;    // Bullet's unit: N/m per kg of body
    float dampingCompression = 2.4f;
    float dampingRelaxation = 3.0f;
    float antiRoll = 60000;            // N per metre of difference between the two springs of an axle
    float downforce = 4.0f;            // N per (m/s)^2
    float dragArea = 2.2f;             // air drag, N per (m/s)^2
    float rollingResistance = 0.012f;
    float nitroPower = 0.3f;           // nitro push at boost 5, as a share of the truck's weight
    float engineTorque = 1150;         // N m at the flywheel, at its peak
    HandlingSettings handling;
};

// What a wheel reports after each step.
struct WheelState {
    bool grounded = false;
    btVector3 contactPoint{0, 0, 0};
    btVector3 contactNormal{0, 1, 0};
    float forwardSlip = 0;   // slip ratio: 0 rolling, +spinning, -1 locked
    float sidewaysSlip = 0;  // sideways slide against forward roll (signed, + to the right)
    float angularVelocity = 0;  // rad/s
    float suspensionForce = 0;  // N
    float steerDegrees = 0;
};

// A Bullet raycast vehicle with what it lacks for a heavy truck: wheel spin and tyre slip,
// an engine with a gearbox, brakes with ABS, traction control, anti-roll bars, downforce,
// air drag, and the handling aids of the presets. All of it runs inside Bullet's step, so
// the forces act on the same state the suspension and side friction see.
class TruckVehicle : public btRaycastVehicle {
public:
    TruckVehicle(btRigidBody* chassis, std::unique_ptr<btVehicleRaycaster> raycaster, const TruckSetup& setup);
    ~TruckVehicle() override;

    int AddWheel(const WheelSetup& wheel);
    int wheelCount() const { return static_cast<int>(setups_.size()); }
    const WheelSetup& wheelSetup(int i) const { return setups_[static_cast<size_t>(i)]; }
    const WheelState& wheelState(int i) const { return states_[static_cast<size_t>(i)]; }

    TruckSetup& setup() { return setup_; }
    const TruckSetup& setup() const { return setup_; }
    void setInputs(const DriverInputs& inputs) { inputs_ = inputs; }
    const DriverInputs& inputs() const { return inputs_; }
    // Whether nitro flows this step (the controller checks the tank).
    void setNitroFlowing(bool on) { nitroFlowing_ = on; }

    // Signed speed along the truck's heading, km/h.
    float forwardSpeedKmh() const;
    bool reversing() const { return reverse_; }
    int groundedWheels() const;
    const Drivetrain& drivetrain() const { return drivetrain_; }
    Drivetrain& drivetrain() { return drivetrain_; }
    float rpmShare() const;
    // Stops every wheel and the engine (after a reset or respawn).
    void ResetMotion();

    void updateAction(btCollisionWorld* world, btScalar step) override;
    void updateFriction(btScalar step) override;

private:
    struct WheelRuntime {
        TireModel::Wheel tire;
        float rotation = 0;
    };
    void chooseDirection(float step);
    void steer(float step);
    void tyreForces(float step);
    void antiRollBars(float step);
    void aerodynamics(float step);
    void aids(float step);
    float slideAngle() const;  // radians between heading and travel, signed
    btVector3 chassisAxis(int index) const;

    std::unique_ptr<btVehicleRaycaster> raycaster_;
    TruckSetup setup_;
    std::vector<WheelSetup> setups_;
    std::vector<WheelState> states_;
    std::vector<WheelRuntime> runtime_;
    Drivetrain drivetrain_;
    DriverInputs inputs_;
    bool nitroFlowing_ = false;
    bool reverse_ = false;
    float reverseTimer_ = 0;
    float steerValue_ = 0;  // -1..1 after the steering rate
    float lastYaw_ = 0;
    bool haveYaw_ = false;
    float throttleNow_ = 0, brakeNow_ = 0;
};

}  // namespace vehicle
