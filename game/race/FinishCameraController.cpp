/*
 * Runs the finish sequence from OnEnable on two separate timers: one steps through the cameras,
 * the other ends the slow motion. The first camera shows at once, since ActiveNextCamera is called
 * directly and then reschedules itself.
 */
#include "game/race/FinishCameraController.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/LevelsManager.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSceneManager.h"

void FinishCameraController::OnEnable() {
    if (auto* registry = vehicle::VehicleSceneManager::Instance())
        if (auto* camera = registry->activePlayerCamera.get()) camera->setEnabled(false);
    engine::Time::setTimeScale(slowTimeScale);
    ActiveNextCamera();
    Invoke(&FinishCameraController::FreezVehicle, freezeAfter);
}

void FinishCameraController::ActiveNextCamera() {
    // Returning before the Invoke also ends the chain: with three cameras, index reaches 3 and the
    // next call changes nothing.
    if (index >= static_cast<int>(CamerasList.size())) return;  // the last camera stays
    for (size_t i = 0; i < CamerasList.size(); ++i)
        if (auto* camera = CamerasList[i].get()) camera->SetActive(static_cast<int>(i) == index);
    ++index;
    Invoke(&FinishCameraController::ActiveNextCamera, secondsPerCamera);
}

void FinishCameraController::FreezVehicle() {
    LevelsManager* levels = LevelsManager::instance.get();
    engine::GameObject* target = levels ? levels->Target.get() : nullptr;
    if (target)
        if (auto* body = target->transform().root().gameObject().GetComponent<engine::Rigidbody>()) body->setIsKinematic(true);
    // Normal speed returns even when no target or body was found.
    engine::Time::setTimeScale(1);
}
