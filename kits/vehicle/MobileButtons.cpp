#include "kits/vehicle/MobileButtons.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "kits/vehicle/CarController.h"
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
    boostLatched_ = false;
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
        if (boostLatched_ && car && car->nitroAmount <= 0) boostLatched_ = false;
        in.boost = (nitro_ || boostLatched_) ? nitroBoost : 1.0f;
    }
    inputModifiers.Invoke(*this, in);
    inputs_ = in;
    if (car) car->SetTouchInputs(in);
}

}  // namespace vehicle
