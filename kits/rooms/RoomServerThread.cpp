/*
 * Calls a RoomServer's Service in a loop on a background thread until Stop raises the flag.
 */
#include "kits/rooms/RoomServerThread.h"

namespace rooms {

RoomServerThread::RoomServerThread(RoomServerConfig config) : server_(std::move(config)) {}

RoomServerThread::~RoomServerThread() { Stop(); }

bool RoomServerThread::Start() {
    if (!server_.Start()) return false;
    port_ = server_.port();
    stop_ = false;
    thread_ = std::thread([this] {
        while (!stop_) server_.Service(2);
    });
    return true;
}

void RoomServerThread::Stop() {
    stop_ = true;
    // Joined before the server stops, since Service and Stop must not overlap.
    if (thread_.joinable()) thread_.join();
    server_.Stop();
}

}  // namespace rooms
