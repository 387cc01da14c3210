/*
 * Swaps the player's truck for a new instance of the selected template. Select stores a checked
 * index; Spawn settles the pose, removes the old truck, creates the new one and then connects it
 * to the registry and the camera. The registry is the shared state: it supplies the old truck and
 * the camera, and it receives the new truck.
 */
#include "kits/vehicle/PlayerVehicleSpawner.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace vehicle {

using engine::Quaternion;
using engine::Vector3;

bool PlayerVehicleSpawner::Select(int index) {
    if (index < 0 || index >= static_cast<int>(selectableVehicles.size())) return false;
    selectedIndex = index;
    return true;
}

CarController* PlayerVehicleSpawner::Spawn(const Vector3& position, const Quaternion& rotation) {
    // Checked again here because `selectedIndex` and the list are public and can change without
    // Select.
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(selectableVehicles.size())) {
        engine::Debug::LogError("PlayerVehicleSpawner: no vehicle at index " + std::to_string(selectedIndex));
        return nullptr;
    }
    VehicleSceneManager* registry = VehicleSceneManager::Get();
    Vector3 at = position;
    Quaternion facing = rotation;
    if (CarController* old = registry->activePlayerVehicle.get()) {
        at = old->transform().position();
        facing = old->transform().rotation();
        VehicleCamera* camera = registry->activePlayerCamera.get();
        // The comparison is exact, so a truck slightly off the origin keeps its own pose. Without
        // a camera the origin pose stands.
        if (at.x == 0 && at.y == 0 && at.z == 0 && camera) {
            at = camera->transform().position();
            facing = camera->transform().rotation();
        }
        // The pose has been copied by now, and the registry drops the old truck before it is
        // destroyed.
        registry->DeRegisterPlayerVehicle();
        engine::Destroy(&old->gameObject());
    }
    // Upright: keep only the heading.
    Vector3 forward = facing * Vector3::forward();
    // Heading from the ground-plane part of the forward vector, in degrees: forward (1, 0, 0)
    // gives 90, (0, 0, 1) gives 0.
    float yaw = std::atan2(forward.x, forward.z) * 57.2957795f;
    engine::GameObject* truck = engine::Prefabs::Instantiate(selectableVehicles[static_cast<size_t>(selectedIndex)], at,
                                                             Quaternion::Euler(0, yaw, 0));
    if (!truck) return nullptr;
    CarController* car = truck->GetComponent<CarController>();
    if (!car) {
        engine::Debug::LogError("PlayerVehicleSpawner: template " + truck->name + " has no CarController");
        return nullptr;
    }
    registry->RegisterPlayerVehicle(car, true);
    car->StartEngine();
    if (VehicleCamera* camera = registry->activePlayerCamera.get()) {
        camera->SetTarget(car);
        camera->isFollowing = true;
        camera->setEnabled(true);
        camera->setCameraEnabled(true);
    }
    return car;
}

}  // namespace vehicle
