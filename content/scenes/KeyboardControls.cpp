/*
 * Polls the match keys once a frame and passes them to the HUD, the on-screen buttons and the
 * active player camera. Each target is looked up anew and skipped when absent, so the component
 * can run before they exist.
 */
#include "content/scenes/KeyboardControls.h"

#include "engine/input/Input.h"
#include "game/hud/HudMenuManager.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace content {

namespace {
bool boostKeyDown() {
    using engine::Input;
    using engine::KeyCode;
    // Only the frame of the press counts, so holding Shift doesn't start another boost when one
    // ends.
    return Input::GetKeyDown(KeyCode::LeftShift) || Input::GetKeyDown(KeyCode::RightShift) ||
           Input::GetGamepadButtonDown(engine::GamepadButton::X);
}
}  // namespace

void KeyboardControls::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (auto* hud = HudMenuManager::instance.get()) {
        if (Input::GetKeyDown(KeyCode::Space)) hud->ShootMissile();
        if (Input::GetKeyDown(KeyCode::F)) hud->OnDownShootBullets();
        if (Input::GetKeyUp(KeyCode::F)) hud->OnUpShootBullets();
    }
    if (auto* buttons = vehicle::MobileButtons::Instance()) {
        // N is tested first and skips the running-boost check; with Shift in the same frame it
        // still makes one press.
        if (Input::GetKeyDown(KeyCode::N))
            buttons->OnNosButton();
        else if (boostKeyDown() && !buttons->boostRunning())
            buttons->OnNosButton();
    }
    if (Input::GetKeyDown(KeyCode::C))
        if (auto* registry = vehicle::VehicleSceneManager::Instance())
            if (auto* camera = registry->activePlayerCamera.get()) camera->ChangeCamera();
}

}  // namespace content
