#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "kits/rooms/Messages.h"
#include "kits/rooms/Player.h"
#include "kits/rooms/RoomClientListener.h"
#include "kits/rooms/Value.h"

namespace rooms {

// Base of components that hear from the room service. The service delivers every callback
// on the main thread at the start of the frame (before fixed steps and updates), and only
// to components that are enabled on active objects at that moment.
class RoomCallbacks : public engine::Component {
public:
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
    virtual void OnLeftLobby() {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(std::int16_t /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRoomFailed(std::int16_t /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(std::int16_t /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const Player& /*newPlayer*/) {}
    virtual void OnPlayerLeftRoom(const Player& /*otherPlayer*/) {}
    virtual void OnMasterClientSwitched(const Player& /*newMasterClient*/) {}
    virtual void OnPlayerPropertiesUpdate(const Player& /*target*/, const PropertyTable& /*changedProps*/) {}
    virtual void OnRoomPropertiesUpdate(const PropertyTable& /*changedProps*/) {}
    virtual void OnPlayerNickNameChanged(const Player& /*target*/) {}
};

}  // namespace rooms
