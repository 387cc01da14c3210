/*
 * A hit by the local player's truck empties the pad and a delayed call fills it again, with
 * isNitrosEnabled turning away hits in between.
 */
#include "game/pickups/NitroController.h"

#include "engine/physics/Collider.h"
#include "game/match/DemoGameManagers.h"
#include "game/race/PlayerPositionController.h"
#include "kits/vehicle/MobileButtons.h"

void NitroController::OnTriggerEnter(engine::Collider& other) {
    // The collider that enters may sit on a child of the truck, so the component is looked up on
    // the root object.
    auto* progress = other.transform().root().gameObject().GetComponent<PlayerPositionController>();
    if (!progress || !progress->isLocalPlayer || !isNitrosEnabled) return;
    if (auto* buttons = vehicle::MobileButtons::Instance()) buttons->AutoNosButton();
    isNitrosEnabled = false;
    if (engine::GameObject* charge = nitroInner.get()) charge->SetActive(false);
    Invoke(&NitroController::ReEnableNitros, kRechargeSeconds);
    if (DemoGameManagers* manager = DemoGameManagers::Instance.get()) manager->playNitroSound();
}

void NitroController::ReEnableNitros() {
    isNitrosEnabled = true;
    if (engine::GameObject* charge = nitroInner.get()) charge->SetActive(true);
}
