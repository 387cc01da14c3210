#include "game/pickups/NosController.h"

#include "kits/vehicle/CarController.h"

void NosController::Awake() {
    if (!carController)
        carController = engine::Ref<vehicle::CarController>(gameObject().GetComponentInParent<vehicle::CarController>());
    show(false);
}

// Both every step (switching an object to the state it has costs nothing), so flames given
// to the controller after it woke follow the boost as well.
void NosController::FixedUpdate() {
    vehicle::CarController* car = carController.get();
    show(car && car->appliedInputs().boost > 1);
}

void NosController::show(bool on) {
    shown_ = on;
    if (engine::GameObject* flames = nosParticles.get()) flames->SetActive(on);
    if (engine::GameObject* flames = defaultParticles.get()) flames->SetActive(on);
}
