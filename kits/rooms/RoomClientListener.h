#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kits/rooms/Messages.h"
#include "kits/rooms/Player.h"

namespace rooms {

enum class DisconnectCause {
    ClientDisconnect,   // Disconnect() was called
    ConnectFailed,      // the server could not be reached
    ConnectionLost,     // an established connection broke or the server closed it
    VersionMismatch,    // the server speaks another protocol version
    InvalidAddress,     // the server address does not resolve
};

const char* ToString(DisconnectCause cause);

// What a RoomClient reports, always from inside RoomClient::Poll() on the polling thread
// (the one exception: a call to All runs on the sender at once, inside Rpc()).
class RoomClientListener {
public:
    virtual ~RoomClientListener() = default;

    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause) {}
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
    virtual void OnLeftLobby() {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(std::int16_t /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRoomFailed(std::int16_t /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(std::int16_t /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const Player&) {}
    virtual void OnPlayerLeftRoom(const Player&) {}
    virtual void OnMasterClientSwitched(const Player&) {}
    virtual void OnPlayerPropertiesUpdate(const Player&, const PropertyTable& /*changed*/) {}
    virtual void OnRoomPropertiesUpdate(const PropertyTable& /*changed*/) {}
    // Another member of the room changed its nick name (the local one changes at once).
    virtual void OnPlayerNickNameChanged(const Player&) {}
    // The server turned an operation down (another player's properties, another's object).
    virtual void OnOperationRefused(Operation, std::int16_t /*code*/, const std::string& /*message*/) {}

    // Networked objects and calls, for the layer that owns the scene objects.
    virtual void OnRpc(const msg::RpcEvent&) {}
    virtual void OnObjectSpawned(const ObjectInfo&) {}
    virtual void OnObjectDestroyed(std::int32_t /*viewId*/) {}
    virtual void OnOwnerChanged(std::int32_t /*viewId*/, std::int32_t /*ownerActor*/) {}
    virtual void OnViewState(const msg::ViewStateEvent&) {}
    // The room's scene changed (or a joined room already has one): load it.
    virtual void OnSceneChangeRequested(const std::string& /*sceneName*/) {}
};

}  // namespace rooms
