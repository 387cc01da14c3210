#include "game/race/FinishPointMechanism.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/race/LevelsManager.h"
#include "game/race/PlayerPositionController.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/RoomService.h"

namespace {
constexpr int kScoreBase = 5;

// The line opens when the leader is four points from the end; a truck crossing it further back
// than that is a lap or more down and drives on (demolition has no laps to count).
bool HasDrivenTheLaps(const PlayerPositionController& progress) {
    const LevelsManager* levels = LevelsManager::instance.get();
    if (MultiPlayerGame::isDemolition || !levels) return true;
    return progress.TotalDistanecPoints + FinishPointMechanism::kFinishReach >= levels->MultiPlayerMAXRound;
}
}  // namespace

void FinishPointMechanism::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entering = other.gameObject();
    if (!entering.CompareTag("PlayerCollider") || !MConstants::isRaceOverEnabled) return;
    engine::GameObject& vehicle = entering.transform().root().gameObject();
    auto* rootProgress = vehicle.GetComponent<PlayerPositionController>();
    // A truck that has finished already cannot take a second place.
    if (!rootProgress || rootProgress->finished() || !HasDrivenTheLaps(*rootProgress)) return;

    if (position == 1) {
        MConstants::isRaceOver = true;  // every truck's progress stops here
        if (auto* levels = LevelsManager::instance.get()) {
            levels->AttachFinishCamera(vehicle);
            levels->Target = engine::Ref<engine::GameObject>(&gameObject());
        }
    }
    auto* progress = entering.GetComponentInParent<PlayerPositionController>();
    if (progress) progress->playerPoisition = position;
    // Each client scores only its own player's truck, so every player is scored exactly once
    // (the master client also drives the trucks of players who left: those score nobody).
    auto* view = entering.GetComponentInParent<rooms::NetworkView>();
    if (progress && progress->isLocalPlayer && view && view->IsMine())
        if (const rooms::Player* owner = view->Owner())
            rooms::RoomService::Instance().AddScore(*owner, kScoreBase - position);
    ++position;
}
