#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kits/rooms/Player.h"
#include "kits/rooms/Value.h"

namespace rooms {

// What a room is created with.
struct RoomOptions {
    std::uint8_t maxPlayers = 4;
    bool isOpen = true;
    bool isVisible = true;
    PropertyTable customRoomProperties;
    std::vector<std::string> customRoomPropertiesForLobby;  // keys join-random may match on
};

// The client's copy of the room it is in.
struct Room {
    std::string name;
    std::uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    PropertyTable customProperties;
    std::vector<std::string> lobbyKeys;
    std::string sceneName;
    std::int32_t masterClientActor = 0;
    std::map<std::int32_t, Player> players;  // by actor number
    // The server clock's reading when this room's clock read 0 (0 outside a room).
    double clockBase = 0;

    int playerCount() const { return static_cast<int>(players.size()); }
    const Player* GetPlayer(std::int32_t actor) const {
        auto it = players.find(actor);
        return it == players.end() ? nullptr : &it->second;
    }
};

}  // namespace rooms
