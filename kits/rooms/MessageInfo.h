#pragma once
#include <cstdint>

#include "kits/rooms/Player.h"

namespace rooms {

class NetworkView;

// What a remote-call receiver learns about the call besides its arguments.
struct MessageInfo {
    const Player* sender = nullptr;   // valid during the call; null when the sender has left
    std::int32_t senderActor = 0;
    double SentServerTime = 0;        // the sender's server clock when it made the call
    NetworkView* photonView = nullptr;  // the view the call came in on
};

}  // namespace rooms
