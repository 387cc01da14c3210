#include "kits/vehicle/MobileButtons.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace vehicle {

MobileButtons* MobileButtons::instance_ = nullptr;

MobileButtons* MobileButtons::Instance() {
    if (instance_ && !instance_->isPendingDestroy()) return instance_;
    instance_ = engine::FindObjectOfType<MobileButtons>(true);
    return instance_;
}

void MobileButtons::Awake() {
    instance_ = this;
    mode_ = VehicleSettings::Instance().mobileController();
}

void MobileButtons::OnEnable() {
    mode_ = VehicleSettings::Instance().mobileController();
    settingsToken_ = VehicleSettings::Instance().mobileControllerChanged.Subscribe(
        [this](MobileController m) {
            mode_ = m;
            releaseAll();
        },
        this);
}

void MobileButtons::OnDisable() {
    VehicleSettings::Instance().mobileControllerChanged.UnsubscribeOwner(this);
    inputs_ = DriverInputs{};
    // Switched off mid-boost: the truck must not keep the boosted top speed.
    endBoostOn(boostedCar_.get());
    startNitros = false;
    if (CarController* car = playerVehicle()) car->SetTouchInputs(DriverInputs{});
}

void MobileButtons::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

CarController* MobileButtons::playerVehicle() const {
    VehicleSceneManager* registry = VehicleSceneManager::Instance();
    return registry ? registry->activePlayerVehicle.get() : nullptr;
}

void MobileButtons::releaseAll() {
    gas_ = brake_ = left_ = right_ = handbrake_ = nitro_ = false;
    tilt_ = wheelAngle_ = 0;
    gasValue_ = brakeValue_ = steerValue_ = 0;
}

void MobileButtons::disableControlles() {
    enabled_ = false;
    releaseAll();
    endBoostOn(boostedCar_.get());
    startNitros = false;
    if (VehicleSceneManager* registry = VehicleSceneManager::Instance()) registry->SetControl(false);
}

void MobileButtons::enableControlles() {
    enabled_ = true;
    if (VehicleSceneManager* registry = VehicleSceneManager::Instance()) registry->SetControl(true);
}

float MobileButtons::modeSteer(float dt) {
    switch (mode_) {
        case MobileController::Gyro:
            return std::clamp(tilt_ * tiltSensitivity, -1.0f, 1.0f);
        case MobileController::SteeringWheel:
            return std::clamp(wheelAngle_ / std::max(steeringWheelMaxAngle, 1.0f), -1.0f, 1.0f);
        case MobileController::TouchScreen:
        default: {
            float target = (right_ ? 1.0f : 0.0f) - (left_ ? 1.0f : 0.0f);
            steerValue_ = engine::Mathf::MoveTowards(steerValue_, target, steerRate * dt);
            return steerValue_;
        }
    }
}

void MobileButtons::Update() {
    float dt = engine::Time::deltaTime();
    CarController* car = playerVehicle();
    DriverInputs in;
    if (enabled_) {
        gasValue_ = engine::Mathf::MoveTowards(gasValue_, gas_ ? 1.0f : 0.0f, pedalRate * dt);
        brakeValue_ = engine::Mathf::MoveTowards(brakeValue_, brake_ ? 1.0f : 0.0f, pedalRate * dt);
        in.throttle = gasValue_;
        in.brake = brakeValue_;
        in.steer = modeSteer(dt);
        in.handbrake = handbrake_ ? 1.0f : 0.0f;
        in.boost = nitro_ ? nitroBoost : 1.0f;
        runNitro(car, in, dt);
    }
    inputModifiers.Invoke(*this, in);
    inputs_ = in;
    if (car) car->SetTouchInputs(in);
}

// ---- nitro ----

void MobileButtons::fillTank() {
    if (CarController* car = playerVehicle()) car->nitroAmount = 100;
}

void MobileButtons::OnNosButton() {
    if (!nitroCharges || !nitroCharges()) return;
    fillTank();
    startNitros = true;
}

void MobileButtons::AutoNosButton() {
    fillTank();
    startNitros = true;
}

// Every frame: a running boost drives flat out with the boost input raised and the top speed
// lifted until the tank is empty; then everything goes back to normal.
void MobileButtons::runNitro(CarController* car, DriverInputs& in, float dt) {
    if (car != boostedCar_.get()) {
        // A new player truck: the old one gets its own speed back, the new one starts normal.
        endBoostOn(boostedCar_.get());
        boostedCar_ = engine::Ref<CarController>(car);
        if (car) vehicleMaxSpeed = car->maxSpeed;
    }
    if (!car) {
        startNitros = false;
        return;
    }
    const bool boosting = startNitros && car->nitroAmount > 0;
    if (boosting) {
        in.throttle = 1;
        in.boost = nitroBoost;
        car->boostInput = nitroBoost;
        car->maxSpeed = vehicleMaxSpeed + nitroTopSpeedBonus;
    } else {
        // The boost input and top speed go back once, as the boost ends; between boosts
        // whatever else sets the truck's speed (the spawner, the garage) is its normal speed.
        if (startNitros) endBoostOn(car);
        vehicleMaxSpeed = car->maxSpeed;
        startNitros = false;
    }
    easeCameraDistance(boosting, dt);
}

void MobileButtons::endBoostOn(CarController* car) {
    if (!car || !startNitros) return;
    car->maxSpeed = vehicleMaxSpeed;
    car->boostInput = 1;
}

// The chase camera drops back while the truck boosts and comes in again afterwards, each frame
// closing a share of the remaining gap.
void MobileButtons::easeCameraDistance(bool boosting, float dt) {
    VehicleSceneManager* registry = VehicleSceneManager::Instance();
    VehicleCamera* camera = registry ? registry->activePlayerCamera.get() : nullptr;
    if (!camera) return;
    if (normalCameraDistance_ < 0) normalCameraDistance_ = camera->distance;
    const float goal = normalCameraDistance_ + (boosting ? boostCameraDistance : 0.0f);
    const float share = std::clamp((boosting ? cameraEaseOut : cameraEaseBack) * dt, 0.0f, 1.0f);
    camera->distance += (goal - camera->distance) * share;
}

}  // namespace vehicle
