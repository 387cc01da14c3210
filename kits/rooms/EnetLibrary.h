#pragma once
#include <enet/enet.h>

#include <string>

namespace rooms {

// ENet needs one process-wide initialisation; every host of the kit goes through here.
class EnetLibrary {
public:
    // Safe to call from any thread, any number of times. False when ENet cannot start.
    static bool Initialize();

    // Resolves a host name or dotted address into `out`. False when it cannot be resolved.
    static bool Resolve(const std::string& host, unsigned short port, ENetAddress& out);
};

}  // namespace rooms
