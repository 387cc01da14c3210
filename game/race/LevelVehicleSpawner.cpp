/*
 * Prepares a level's truck in separate steps. Start selects the saved truck and sets the handling;
 * the parameterless Spawn later turns the level's start object into a pose for the inherited
 * Spawn, and registers that object as the scene's reset point. ResetCar reads the checkpoint
 * controller's current reset point, so it can lead somewhere other than the start.
 */
#include "game/race/LevelVehicleSpawner.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/MConstants.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/CheckPointController.h"
#include "game/race/LevelsManager.h"
#include "game/race/RaceHooks.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSettings.h"

void LevelVehicleSpawner::Awake() { MConstants::isAutoBrakeEnabled = false; }

void LevelVehicleSpawner::Start() {
    if (auto* save = PlayerDataController::Instance.get()) {
        // The saved number counts from 1 and the garage from 0: a saved 3 selects index 2.
        int garageIndex = save->playerData.CurrentSelectedVehicle - 1;
        if (!Select(garageIndex))
            engine::Debug::LogError("LevelVehicleSpawner: no truck for garage index " + std::to_string(garageIndex));
    }
    vehicle::VehicleSettings::Instance().setBehaviorType(kFunHandling);
    RaceHooks::RequestBanner();
    RaceHooks::RequestInterstitial();
}

void LevelVehicleSpawner::Spawn() {
    LevelsManager* levels = LevelsManager::instance.get();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    engine::GameObject* start = level ? level->LastKnownPosition.get() : nullptr;
    // A missing manager, level or start point all end up as null here; nothing is spawned and the
    // reset point stays as it was.
    if (!start) {
        engine::Debug::LogError("LevelVehicleSpawner: level " + std::to_string(MConstants::CurrentLevelNumber) +
                                " has no start point");
        return;
    }
    engine::Vector3 position = start->transform().position();
    engine::Quaternion rotation = start->transform().rotation();
    start->SetActive(false);
    CheckPointController::SetSceneResetPoint(start);
    Spawn(position, rotation);
}

void LevelVehicleSpawner::ResetCar() {
    auto* camera = engine::FindObjectOfType<vehicle::VehicleCamera>();
    // The truck is found through the camera, so without a camera or a target the reset does
    // nothing.
    vehicle::CarController* car = camera ? camera->target() : nullptr;
    CheckPointController* checkpoints = CheckPointController::instance.get();
    engine::GameObject* point = checkpoints ? checkpoints->resetPoint.get() : nullptr;
    if (!car || !point) return;
    // A point at height 10 puts the truck at 13.
    engine::Vector3 position = point->transform().position() + engine::Vector3::up() * kResetLift;
    engine::Quaternion rotation = point->transform().rotation();
    if (car->rigidbody()) {
        car->ResetTo(position, rotation);  // also stops the wheels
        return;
    }
    car->transform().SetPositionAndRotation(position, rotation);
}
