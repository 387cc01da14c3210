#include "game/race/CheckPoint.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/MConstants.h"
#include "game/core/MatchHooks.h"
#include "game/hud/HudMenuManager.h"
#include "game/race/CheckPointController.h"
#include "game/race/LevelsManager.h"
#include "game/race/PlayerPositionController.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleCamera.h"

namespace {
void show(engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// The player's truck (or any truck driven by a person): its collider child is tagged, or the
// collider belongs to a car controller. A truck whose progress says it is a bot does not count.
bool isPlayerVehicle(engine::GameObject& entering) {
    bool vehicle = entering.CompareTag("PlayerCollider") || entering.GetComponentInParent<vehicle::CarController>();
    if (!vehicle) return false;
    auto* progress = entering.transform().root().gameObject().GetComponent<PlayerPositionController>();
    return !(progress && progress->isAI);
}
}  // namespace

void CheckPoint::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entering = other.gameObject();
    if (isFinishPoint) takePlace(entering);
    // Until the player has finished, a bot reaching the finish stops there.
    if (isFinishPoint && !MConstants::isAutoBrakeEnabled)
        if (auto* driver = entering.GetComponent<vehicle::AIController>()) driver->Stop();

    if (MConstants::isAutoBrakeEnabled || !isPlayerVehicle(entering)) return;
    if (auto* levels = LevelsManager::instance.get()) levels->Target = engine::Ref<engine::GameObject>(&gameObject());
    if (isFinishPoint)
        finish(entering.transform().root().gameObject());
    else
        armNextPoint();
    // Levels move the reset point checkpoint by checkpoint (room matches by the waypoints).
    if (MConstants::CurrentGameMode != MConstants::MULTI_PLAYER && target)
        CheckPointController::SetSceneResetPoint(target.get());
}

void CheckPoint::finish(engine::GameObject& vehicleRoot) {
    show(nextPoint, true);
    if (auto* camera = engine::FindObjectOfType<vehicle::VehicleCamera>()) {
        // Leaving the hood view first gives the truck its body back before the camera stops.
        if (camera->cameraMode() == vehicle::VehicleCamera::Hood) camera->ChangeCamera();
        camera->setEnabled(false);
    }
    if (auto* levels = LevelsManager::instance.get()) levels->AttachFinishCamera(vehicleRoot);
    Invoke(&CheckPoint::GameComplete, gameCompleteDelay);
    // From now on the checkpoints ignore everybody and the player's controls brake.
    MConstants::isAutoBrakeEnabled = true;
}

// The truck's finishing place, once, in the order trucks come through; the ranking is taken
// again at once, so a truck that finished is ahead of every one that has not.
void CheckPoint::takePlace(engine::GameObject& entering) {
    auto* progress = entering.transform().root().gameObject().GetComponent<PlayerPositionController>();
    if (!progress || progress->finished()) return;
    bool racing = entering.CompareTag("PlayerCollider") || entering.GetComponentInParent<vehicle::CarController>() ||
                  entering.GetComponent<vehicle::AIController>();
    if (!racing) return;
    progress->playerPoisition = nextPlace_++;
    if (MatchHooks::updatePosition) MatchHooks::updatePosition();
}

void CheckPoint::armNextPoint() {
    engine::GameObject* next = nextPoint.get();
    if (!next || !next->GetComponent<CheckPoint>()) return;
    if (auto* sphere = next->GetComponent<engine::SphereCollider>())
        sphere->setEnabled(true);
    else if (auto* box = next->GetComponent<engine::BoxCollider>())
        box->setEnabled(true);
}

void CheckPoint::GameComplete() {
    // The place the level is decided by: the ranking of this moment.
    if (MatchHooks::updatePosition) MatchHooks::updatePosition();
    if (auto* hud = HudMenuManager::instance.get()) hud->GameComplete();
    show(nextPoint, false);
}
