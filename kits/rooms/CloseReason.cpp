/*
 * Turns a close reason into a fixed English phrase, empty for None.
 */
#include "kits/rooms/CloseReason.h"

namespace rooms {

const char* Describe(CloseReason reason) {
    switch (reason) {
        case CloseReason::None: return "";
        case CloseReason::ServerStopping: return "the server is stopping";
        case CloseReason::NoHello: return "no hello in time";
        case CloseReason::Idle: return "idle in no room for too long";
        case CloseReason::MakingRoom: return "idle while the server makes room for newcomers";
        case CloseReason::Abuse: return "far over the server's limits";
        case CloseReason::Refused: return "this address is refused for a while";
        case CloseReason::Silent: return "nothing heard from this client for too long";
    }
    // Reached when the number matches no enumerator, such as 8. The switch has no default label,
    // which lets compilers warn about an enumerator left out.
    return "";
}

}  // namespace rooms
