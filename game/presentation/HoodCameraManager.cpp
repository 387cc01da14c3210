#include "game/presentation/HoodCameraManager.h"

void HoodCameraManager::Start() {
    characterController = engine::Ref<vehicle::DriverCharacter>(gameObject().GetComponent<vehicle::DriverCharacter>());
    // A truck that appears while the camera already looks from its cab (a new truck handed to
    // a camera in the hood view) was told so before its first frame: it keeps the cockpit.
    show(hoodShown_);
}

void HoodCameraManager::showHoodCamera() { show(true); }
void HoodCameraManager::HideHoodCamera() { show(false); }

void HoodCameraManager::show(bool hood) {
    hoodShown_ = hood;
    if (vehicle::DriverCharacter* driver = characterController.get()) driver->enabledAnimator = hood;
    for (auto& renderer : VehicleMain)
        if (engine::MeshRenderer* r = renderer.get()) r->setEnabled(!hood);
    for (auto& entity : hoodCameraEntities)
        if (engine::GameObject* o = entity.get()) o->SetActive(hood);
}
