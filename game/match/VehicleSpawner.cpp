/*
 * Puts the local player's truck into the room and connects it to the rest of the match. Spawn
 * picks the template from the garage selection, finds a place, removes any earlier truck, creates
 * the new one, and then applies its stats and registers it with the HUD, match manager, camera and
 * minimap. Bots are created last, in single-player matches only.
 */
#include "game/match/VehicleSpawner.h"

#include "engine/core/Debug.h"
#include "game/combat/PlayerManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/TruckStats.h"
#include "game/core/VehicleKit.h"
#include "game/hud/HUDController.h"
#include "game/lobby/MultiPlayerEnemyCreator.h"
#include "game/match/DemoGameManagers.h"
#include "game/match/SpawnManager.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/LevelsManager.h"
#include "game/race/PlayerPositionController.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/RoomService.h"

// The saved selection counts from 1 and the template list from 0, so saved vehicle 3 gives index
// 2. Without save data the first truck is used.
int VehicleSpawner::getVID() const {
    auto* data = PlayerDataController::Instance.get();
    return data ? data->playerData.CurrentSelectedVehicle - 1 : 0;
}

void VehicleSpawner::Spawn(int actorNumber) {
    selectedCarIndex = getVID();
    if (selectableVehicles.empty()) {
        engine::Debug::LogError("VehicleSpawner: no truck templates in this scene");
        return;
    }
    // A selection this scene has no template for still drives: the garage's first truck.
    if (selectedCarIndex < 0 || selectedCarIndex >= static_cast<int>(selectableVehicles.size())) {
        engine::Debug::LogError("VehicleSpawner: no truck template for garage index " + std::to_string(selectedCarIndex) +
                                "; spawning the first truck");
        selectedCarIndex = 0;
    }
    // the spawn place
    engine::GameObject* place = nullptr;
    // Level mode starts from the level's last known position and switches that marker object off.
    // Other modes ask the spawn manager, where single player passes index 0.
    if (MConstants::CurrentGameMode == MConstants::LEVEL) {
        auto* levels = LevelsManager::instance.get();
        Level* level = levels ? levels->CurrentLevel() : nullptr;
        if (level && level->LastKnownPosition) {
            place = level->LastKnownPosition.get();
            place->SetActive(false);
        }
    } else if (auto* spawns = SpawnManager::s_Instance()) {
        place = spawns->GetSpawnPointByIndex(MultiPlayerGame::isSinglePlayer ? 0 : actorNumber);
    }
    spawnPoint = engine::Ref<engine::GameObject>(place);

    // a repeated start puts the new truck where the old one was
    engine::GameObject* old = VehicleKit::PlayerVehicleObject();
    // Without a place the truck starts at the origin, unrotated.
    engine::Vector3 position = place ? place->transform().position() : engine::Vector3::zero();
    engine::Quaternion rotation = place ? place->transform().rotation() : engine::Quaternion::identity();
    // An old truck within about 0.00001 units of the origin is treated as having no useful
    // position, so the chosen place stands. Otherwise its position replaces that place, though the
    // spawn counter has already advanced.
    if (old && old->transform().position().sqrMagnitude() >= 1e-10f) {
        position = old->transform().position();
        rotation = old->transform().rotation();
    }
    // Position and rotation were copied above, so the old truck can go before the new one is
    // created.
    if (old) rooms::RoomService::Instance().Destroy(old);

    // Created one unit above the chosen position.
    engine::GameObject* truck = rooms::RoomService::Instance().Instantiate(
        NetworkedTemplateName(selectableVehicles[static_cast<size_t>(selectedCarIndex)]),
        position + engine::Vector3::up(), rotation, 0);
    if (!truck) return;

    if (auto* data = PlayerDataController::Instance.get()) {
        // the truck that spawned (after any fallback) carries the garage stats of that same truck
        const auto& cars = data->playerData.CarsList;
        // The save may list fewer cars than the scene has templates; such a truck gets no garage
        // stats.
        if (selectedCarIndex < static_cast<int>(cars.size()))
            TruckStats::Apply(*truck, cars[static_cast<size_t>(selectedCarIndex)]);
    }
    VehicleKit::RegisterPlayerVehicle(truck);

    auto* progress = truck->GetComponent<PlayerPositionController>();
    auto* view = truck->GetComponent<rooms::NetworkView>();
    // Only a truck whose network view belongs to this client is marked as local and handed to the
    // HUD and the match manager.
    if (progress && view && view->IsMine()) {
        progress->isLocalPlayer = true;
        if (auto* combat = truck->GetComponent<PlayerManager>()) {
            combat->isLocalPlayer = true;
            if (auto* hud = HUDController::s_Instance()) hud->InitHudPlayer(combat);
        }
        if (auto* manager = DemoGameManagers::Instance.get()) manager->localPlayer = engine::Ref<PlayerPositionController>(progress);
    }
    VehicleKit::SetCameraTarget(truck);
    // Demolition matches leave the minimap target alone.
    if (!MultiPlayerGame::isDemolition)
        if (auto* levels = LevelsManager::instance.get()) VehicleKit::SetMinimapTarget(levels->miniMap.get(), truck);
    setGameRelatedData();
}

// setAIData runs before the bots are created, and both are skipped when the scene has no bot
// creator.
void VehicleSpawner::setGameRelatedData() {
    auto* bots = MultiPlayerEnemyCreator::Instance.get();
    if (MultiPlayerGame::isSinglePlayer && bots) {
        MultiPlayerGame::setAIData();
        bots->CreatAIPlayer();
    }
}
