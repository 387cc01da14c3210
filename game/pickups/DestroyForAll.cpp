/*
 * Chooses between a plain local destroy and the room service's networked one, so callers need not
 * check for a network view; false comes back only when the room refuses.
 */
#include "game/pickups/DestroyForAll.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/RoomService.h"

bool DestroyForAll(engine::GameObject& object) {
    auto* view = object.GetComponent<rooms::NetworkView>();
    if (!view || !view->isNetworked()) {
        engine::Destroy(&object);
        return true;
    }
    if (rooms::RoomService::Instance().Destroy(&object)) return true;
    engine::Debug::LogWarning("\"" + object.name + "\" could not be destroyed for everybody");
    return false;
}
