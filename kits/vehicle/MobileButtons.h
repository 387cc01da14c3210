#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "kits/vehicle/DriverInputs.h"
#include "kits/vehicle/VehicleSettings.h"

namespace vehicle {

class CarController;

// The on-screen driving controls (one per scene). The layout follows the settings' control
// mode: 0 touch buttons (gas, brake, left, right, handbrake, nitro), 1 tilt (gas and brake
// buttons, steering by tilting the phone), 2 a steering wheel to turn with a finger. The
// interface layer reports presses, the tilt and the wheel's angle; each frame the controls
// turn them into inputs for the player's truck.
//
// The game may override those inputs: listeners of `inputModifiers` see and change them
// every frame before they reach the truck (auto-braking after the finish). Switching the
// component off stops it from driving the truck at all.
//
// The nitro: a boost fills the truck's tank and runs until the tank is empty - full throttle,
// the boost input raised, a top speed `nitroTopSpeedBonus` above the truck's normal one, and
// the chase camera a little further back. The nitro button spends one of the player's nitro
// charges for a boost; where those charges are kept is the game's (`nitroCharges`).
class MobileButtons : public engine::Component {
public:
    float pedalRate = 6;          // how fast a pressed pedal reaches full (per second)
    float steerRate = 4;          // how fast the touch buttons turn the wheels (per second)
    float tiltSensitivity = 2.2f;  // tilt (accelerometer x, -1..1) times this is the steering
    float steeringWheelMaxAngle = 270;  // degrees of wheel for full lock
    float nitroBoost = 5;         // boost input while the nitro is pressed
    float nitroTopSpeedBonus = 40;    // km/h above the normal top speed while a boost runs
    float boostCameraDistance = 2;    // the chase camera moves this much further back
    float cameraEaseOut = 5;          // share of the camera's gap closed per second, boosting
    float cameraEaseBack = 2.5f;      // ... and after the boost

    // Boost state: a boost is running, and the truck's normal top speed (taken from the
    // player's truck whenever no boost runs).
    bool startNitros = false;
    float vehicleMaxSpeed = 0;

    // The game's nitro charges: spends one and answers true, or answers false when there is
    // none left. Unset, the nitro button has nothing to spend.
    static inline std::function<bool()> nitroCharges;

    // The one instance of the running scene, or nullptr.
    static MobileButtons* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Presses from the interface layer.
    void SetGas(bool down) { gas_ = down; }
    void SetBrake(bool down) { brake_ = down; }
    void SetLeft(bool down) { left_ = down; }
    void SetRight(bool down) { right_ = down; }
    void SetHandbrake(bool down) { handbrake_ = down; }
    void SetNitro(bool down) { nitro_ = down; }
    void SetTilt(float accelerometerX) { tilt_ = accelerometerX; }
    void SetSteeringWheelAngle(float degrees) { wheelAngle_ = degrees; }

    // Locks and unlocks all driving controls: presses are released and the player's truck
    // loses (regains) its driving control.
    void disableControlles();
    void enableControlles();
    bool controlsEnabled() const { return enabled_; }

    // The nitro button: with a charge to spend, a boost on a full tank; otherwise nothing.
    void OnNosButton();
    // A boost on a full tank without spending a charge (nitro pads).
    void AutoNosButton();
    // A boost on what the tank holds now, as if the nitro button had been pressed: it runs
    // until the truck's nitro runs out (or the controls are locked).
    void FireNitroBoost() { startNitros = true; }
    bool boostRunning() const { return startNitros; }

    // What the layout shows for the current control mode.
    MobileController mode() const { return mode_; }
    bool showsSteerButtons() const { return mode_ == MobileController::TouchScreen; }
    bool showsSteeringWheel() const { return mode_ == MobileController::SteeringWheel; }
    bool usesTilt() const { return mode_ == MobileController::Gyro; }

    // The inputs of the latest frame (after the game's modifiers).
    const DriverInputs& inputs() const { return inputs_; }
    CarController* playerVehicle() const;

    engine::Event<MobileButtons&, DriverInputs&> inputModifiers;

private:
    void releaseAll();
    float modeSteer(float dt);
    void fillTank();
    void runNitro(CarController* car, DriverInputs& in, float dt);
    void endBoostOn(CarController* car);
    void easeCameraDistance(bool boosting, float dt);

    bool gas_ = false, brake_ = false, left_ = false, right_ = false, handbrake_ = false, nitro_ = false;
    float tilt_ = 0, wheelAngle_ = 0;
    float gasValue_ = 0, brakeValue_ = 0, steerValue_ = 0;
    bool enabled_ = true;
    // The truck whose top speed the running boost raised (its normal speed is vehicleMaxSpeed).
    engine::Ref<CarController> boostedCar_;
    // The chase camera's distance before any boost moved it (< 0: not taken yet).
    float normalCameraDistance_ = -1;
    MobileController mode_ = MobileController::TouchScreen;
    engine::Event<MobileController>::Token settingsToken_ = 0;
    DriverInputs inputs_;
    static MobileButtons* instance_;
};

}  // namespace vehicle
