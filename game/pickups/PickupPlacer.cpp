/*
 * Runs once at scene start and returns early on clients other than the master, which would
 * otherwise each add their own copies.
 */
#include "game/pickups/PickupPlacer.h"

#include "engine/math/Quaternion.h"
#include "kits/rooms/RoomService.h"

void PickupPlacer::Start() {
    rooms::RoomService& room = rooms::RoomService::Instance();
    if (!room.IsMasterClient() || pickupTemplate.empty()) return;
    for (const auto& place : places)
        if (engine::GameObject* p = place.get()) room.Instantiate(pickupTemplate, p->transform().position(), p->transform().rotation());
}
