#pragma once
#include <cstdint>
#include <string>

#include "kits/rooms/Value.h"

namespace rooms {

// A player as the client knows it: the local one or another member of the current room.
struct Player {
    std::int32_t actorNumber = -1;  // -1 outside a room
    std::string nickName;
    std::int32_t playerNumber = -1; // small per-room index; -1 when none
    PropertyTable customProperties;
    bool isLocal = false;
};

}  // namespace rooms
