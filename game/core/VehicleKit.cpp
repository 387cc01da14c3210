/*
 * Passes the match code's requests on to the vehicle kit and the minimap. The active car and
 * camera are looked up in the scene manager on each call and not kept here, so a newly registered
 * vehicle is used from the next call on. An operation whose target is missing does nothing.
 */
#include "game/core/VehicleKit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "kits/minimap/MiniMap.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace {
vehicle::CarController* playerCar() {
    auto* registry = vehicle::VehicleSceneManager::Instance();
    return registry ? registry->activePlayerVehicle.get() : nullptr;
}
vehicle::VehicleCamera* playerCamera() {
    auto* registry = vehicle::VehicleSceneManager::Instance();
    return registry ? registry->activePlayerCamera.get() : nullptr;
}
}  // namespace

engine::GameObject* VehicleKit::PlayerVehicleObject() {
    // A car already marked for destruction counts as no vehicle, so callers are not handed an
    // object that is about to go.
    auto* car = playerCar();
    return car && !car->isPendingDestroy() ? &car->gameObject() : nullptr;
}

void VehicleKit::RegisterPlayerVehicle(engine::GameObject* truck) {
    if (!truck) return;
    auto* car = truck->GetComponent<vehicle::CarController>();
    if (!car) return;
    vehicle::VehicleSceneManager::Get()->RegisterPlayerVehicle(car, true);
}

// Writes the controller's own maxSpeed only; setup.maxSpeedKmh, which TruckStats::Apply sets to
// the same value, stays as it was.
void VehicleKit::SetMaxSpeed(engine::GameObject* truck, float speed) {
    if (auto* car = truck ? truck->GetComponent<vehicle::CarController>() : nullptr) car->maxSpeed = speed;
}

// Nothing in this class makes the body dynamic again.
void VehicleKit::FreezePlayerVehicle() {
    auto* car = playerCar();
    if (!car) return;
    if (auto* body = car->gameObject().GetComponent<engine::Rigidbody>()) body->setIsKinematic(true);
}

// The buttons and the registry are handled separately, so a scene without on-screen buttons still
// has its driving control locked and unlocked.
void VehicleKit::SetDrivingControlsEnabled(bool on) {
    if (auto* buttons = vehicle::MobileButtons::Instance()) {
        if (on)
            buttons->enableControlles();
        else
            buttons->disableControlles();
    }
    if (auto* registry = vehicle::VehicleSceneManager::Instance()) registry->SetControl(on);
}

void VehicleKit::SetMobileButtonsEnabled(bool on) {
    if (auto* buttons = vehicle::MobileButtons::Instance()) buttons->setEnabled(on);
}

void VehicleKit::SetCameraComponentEnabled(bool on) {
    if (auto* camera = playerCamera()) camera->setCameraEnabled(on);
}

void VehicleKit::SetCameraTarget(engine::GameObject* truck) {
    auto* camera = playerCamera();
    auto* car = truck ? truck->GetComponent<vehicle::CarController>() : nullptr;
    if (camera && car) camera->SetTarget(car);
}

// The cast lets callers hold the minimap as a plain component: null or another component type is
// ignored, while a null truck is passed on as the target.
void VehicleKit::SetMinimapTarget(engine::Component* minimapComponent, engine::GameObject* truck) {
    if (auto* map = dynamic_cast<minimap::MiniMap*>(minimapComponent)) map->SetTarget(truck);
}
