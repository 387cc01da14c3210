/*
 * Ties the player's truck to the camera whichever of the two registers first: each registration
 * points the camera at the truck if the other is already known. Lookups use a cached static
 * pointer, refreshed by a scene search when it is empty or its object is being destroyed.
 */
#include "kits/vehicle/VehicleSceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleCamera.h"

namespace vehicle {

VehicleSceneManager* VehicleSceneManager::instance_ = nullptr;

VehicleSceneManager* VehicleSceneManager::Instance() {
    if (instance_ && !instance_->isPendingDestroy()) return instance_;
    instance_ = engine::FindObjectOfType<VehicleSceneManager>(true);
    return instance_;
}

VehicleSceneManager* VehicleSceneManager::Get() {
    if (VehicleSceneManager* existing = Instance()) return existing;
    engine::GameObject* o = engine::CurrentScene().CreateGameObject("VehicleSceneManager");
    return o->AddComponent<VehicleSceneManager>();
}

void VehicleSceneManager::Awake() {
    // A second registry does not displace one that is still alive.
    if (!instance_ || instance_->isPendingDestroy()) instance_ = this;
    if (!activePlayerCamera) activePlayerCamera = engine::FindObjectOfType<VehicleCamera>(true);
}

void VehicleSceneManager::OnDestroy() {
    // Cleared only by the current holder, so destroying a spare registry leaves the active one in
    // place.
    if (instance_ == this) instance_ = nullptr;
}

void VehicleSceneManager::RegisterPlayerVehicle(CarController* car, bool controllable) {
    activePlayerVehicle = car;
    // A null car empties the slot and stops here; the camera keeps its earlier target.
    if (!car) return;
    car->canControl = controllable;
    if (VehicleCamera* camera = activePlayerCamera.get()) camera->SetTarget(car);
}

void VehicleSceneManager::DeRegisterPlayerVehicle() { activePlayerVehicle.reset(); }

void VehicleSceneManager::RegisterCamera(VehicleCamera* camera) {
    activePlayerCamera = camera;
    if (camera && activePlayerVehicle) camera->SetTarget(activePlayerVehicle.get());
}

void VehicleSceneManager::SetControl(bool canControl) {
    if (CarController* car = activePlayerVehicle.get()) car->canControl = canControl;
}

}  // namespace vehicle
