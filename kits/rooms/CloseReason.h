#pragma once
#include <cstdint>

namespace rooms {

// Why the server closed a connection: sent as the data of ENet's disconnect, so that the
// client can say what happened.
enum class CloseReason : std::uint32_t {
    None = 0,
    ServerStopping = 1,
    NoHello = 2,      // said nothing within the hello deadline
    Idle = 3,         // sat in no room for the idle expiry
    MakingRoom = 4,   // among the longest idle, let go to keep slots free for newcomers
    Abuse = 5,        // far over its rate limits, or kept sending malformed messages
    Refused = 6,      // its address is refused for a while after abuse
    Silent = 7,       // nothing heard from it for the peer timeout: gone
};

// "idle in no room for too long"; "" for None and unknown values.
const char* Describe(CloseReason reason);

}  // namespace rooms
