#pragma once
#include <atomic>
#include <memory>
#include <thread>

#include "kits/rooms/RoomServer.h"

namespace rooms {

// Runs a RoomServer on a thread of its own: how tests and tools host a server in-process.
class RoomServerThread {
public:
    explicit RoomServerThread(RoomServerConfig config);
    ~RoomServerThread();

    // Binds and starts serving. False when the address cannot be bound.
    bool Start();
    void Stop();

    std::uint16_t port() const { return port_; }
    RoomServerStats stats() const { return server_.stats(); }
    double Now() const { return server_.Now(); }

private:
    RoomServer server_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::uint16_t port_ = 0;
};

}  // namespace rooms
