#pragma once
// The game's room service hosting a room on a loopback server, with a raw test client in it:
// the setting of every test that plays one client against another.
#include <functional>
#include <string>

#include "kits/rooms/RoomService.h"
#include "tests/kits/rooms/RoomTestSupport.h"

namespace rooms::testing {

// Steps the game (and the remote client) until `done` holds or time runs out.
using RunUntilFn = std::function<bool(const std::function<bool()>& done)>;

// This process's room service connects as "Local", creates the room and so is its master
// client; the remote client joins. False when any step does not come about.
inline bool ServiceHostsRoomWithRemote(TestClient& remote, std::uint16_t port, const std::string& roomName,
                                       const RoomOptions& options, const RunUntilFn& run) {
    RoomService& room = RoomService::Instance();
    room.SetServer(Endpoint{"127.0.0.1", port});
    room.SetNickName("Local");
    if (!room.ConnectUsingSettings()) return false;
    remote.client.Connect(Endpoint{"127.0.0.1", port});
    if (!run([&] { return room.IsConnectedAndReady() && remote.client.IsConnectedAndReady(); })) return false;
    room.CreateRoom(roomName, options);
    if (!run([&] { return room.InRoom(); })) return false;
    remote.client.JoinRoom(roomName);
    if (!run([&] { return remote.client.InRoom() && room.PlayerList().size() == 2; })) return false;
    return room.IsMasterClient();
}

}  // namespace rooms::testing
