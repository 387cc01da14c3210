/*
 * Starts ENet once per process and fills in ENet addresses from host text.
 */
#include "kits/rooms/EnetLibrary.h"

#include <cstdlib>
#include <mutex>

namespace rooms {

bool EnetLibrary::Initialize() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        // The result is kept, so a failed start is not tried again.
        ok = enet_initialize() == 0;
        if (ok) std::atexit(enet_deinitialize);
    });
    return ok;
}

bool EnetLibrary::Resolve(const std::string& host, unsigned short port, ENetAddress& out) {
    out.port = port;
    // A dotted address is tried first and needs no name lookup.
    if (enet_address_set_host_ip(&out, host.c_str()) == 0) return true;
    return enet_address_set_host(&out, host.c_str()) == 0;
}

}  // namespace rooms
