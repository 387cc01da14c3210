/*
 * Bends the vehicle kit's inputs, engine sounds and bot driving to the state of the race. Each
 * Update first hooks the two input modifiers into the current touch controls and newly enabled
 * cars, then applies or undoes the race-over effects as MConstants::isRaceOver says. The modifiers
 * are static and read the shared flags when the kit calls them. The sounds and brake flags changed
 * here are remembered in lists, so that only those are put back.
 */
#include "game/race/VehicleRaceRules.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "game/core/MConstants.h"
#include "game/core/VehicleKit.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/DriverInputs.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace {
template <class T>
bool contains(const std::vector<engine::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.get() == item; });
}
}  // namespace

// --- the overrides -----------------------------------------------------------------------------

void VehicleRaceRules::ModifyTouchInputs(vehicle::MobileButtons& buttons, vehicle::DriverInputs& inputs) {
    if (MConstants::isRaceOver) inputs.throttle = 0;
    if (!MConstants::isAutoBrakeEnabled) return;
    inputs.throttle = 0;
    vehicle::CarController* car = buttons.playerVehicle();
    // The dot product is the speed along the truck's nose, negative when it rolls backwards, so a
    // reversing truck is not braked however fast it goes.
    bool rollingForwards = car && car->speed() > kBrakeAboveKmh &&
                           engine::Vector3::Dot(car->velocity(), car->transform().forward()) > kTouchBrakeForwardSpeed;
    // Written in both cases, so a brake the player holds is also replaced, by 0, once the truck
    // has slowed down.
    inputs.brake = rollingForwards ? 1.0f : 0.0f;
}

void VehicleRaceRules::ModifyKeyboardInputs(vehicle::CarController& car, vehicle::DriverInputs& inputs) {
    // At 5 or below the keys pass through unchanged, unlike the touch controls, which lose their
    // throttle at any speed.
    if (!MConstants::isAutoBrakeEnabled || car.speed() <= kBrakeAboveKmh) return;
    inputs.throttle = 0;
    inputs.brake = 1;
}

// --- every frame ---------------------------------------------------------------------------------

void VehicleRaceRules::Update() {
    const std::vector<vehicle::CarController*>& cars = vehicle::CarController::Enabled();
    watchControls(cars);
    if (MConstants::isRaceOver)
        applyRaceOver(cars);
    else
        endRaceOver();
}

void VehicleRaceRules::watchControls(const std::vector<vehicle::CarController*>& cars) {
    vehicle::MobileButtons* buttons = vehicle::MobileButtons::Instance();
    // Subscribes once per controls object, not once per frame; when another object takes over, the
    // old one is let go first.
    if (buttons && buttons_.get() != buttons) {
        if (auto* old = buttons_.get()) old->inputModifiers.UnsubscribeOwner(this);
        buttons->inputModifiers.Subscribe(&VehicleRaceRules::ModifyTouchInputs, this);
        buttons_ = engine::Ref<vehicle::MobileButtons>(buttons);
    }
    // Emptied references go first, so the list does not grow with cars that are gone. The search
    // below then keeps a car from being subscribed twice.
    std::erase_if(watched_, [](const auto& r) { return !r; });
    for (vehicle::CarController* car : cars) {
        if (contains(watched_, car)) continue;
        car->playerInputModifiers.Subscribe(&VehicleRaceRules::ModifyKeyboardInputs, this);
        watched_.push_back(engine::Ref<vehicle::CarController>(car));
    }
}

void VehicleRaceRules::applyRaceOver(const std::vector<vehicle::CarController*>& cars) {
    auto* registry = vehicle::VehicleSceneManager::Instance();
    vehicle::CarController* player = registry ? registry->activePlayerVehicle.get() : nullptr;
    if (player && player->canControl) VehicleKit::SetDrivingControlsEnabled(false);
    for (vehicle::CarController* car : cars) {
        // A car that was already silent is not recorded, so endRaceOver leaves it silent.
        if (car->engineSoundsMuted()) continue;
        car->SetEngineSoundsMuted(true);
        muted_.push_back(engine::Ref<vehicle::CarController>(car));
    }
    // Every driver in the scene once, when the race ends; after that only the drivers of the
    // trucks in play, which is where a new one would turn up.
    if (!raceOverApplied_) {
        for (vehicle::AIController* driver : engine::FindObjectsOfType<vehicle::AIController>(true)) holdToBrakeZone(driver);
        raceOverApplied_ = true;
    }
    for (vehicle::CarController* car : cars) holdToBrakeZone(car->aiDriver());
}

void VehicleRaceRules::holdToBrakeZone(vehicle::AIController* driver) {
    // A driver whose flag is already set is skipped. That makes the call harmless in every frame
    // and keeps a flag set elsewhere from being cleared by endRaceOver.
    if (!driver || driver->forceBrakeZone) return;
    driver->forceBrakeZone = true;
    braking_.push_back(engine::Ref<vehicle::AIController>(driver));
}

void VehicleRaceRules::endRaceOver() {
    // This runs in each frame outside race over; once the lists are empty it changes nothing.
    for (auto& car : muted_)
        if (car) car->SetEngineSoundsMuted(false);
    for (auto& driver : braking_)
        if (driver) driver->forceBrakeZone = false;
    muted_.clear();
    braking_.clear();
    raceOverApplied_ = false;
}

void VehicleRaceRules::OnDestroy() {
    if (auto* buttons = buttons_.get()) buttons->inputModifiers.UnsubscribeOwner(this);
    for (auto& car : watched_)
        if (car) car->playerInputModifiers.UnsubscribeOwner(this);
}
