/*
 * Opens raw ENet connections to a server on loopback and keeps them either busy or idle. A
 * RawConnection starts connecting in its constructor; after that Poll must be called again and
 * again to finish the handshake, send the hello and notice a close. Both Run loops drive such
 * connections until stop_ is set, replace closed or unanswered ones with new objects, and add to
 * the shared counts_.
 */
#include "HostilePeers.h"

#include <enet/enet.h>

#include <chrono>
#include <memory>

#include "kits/rooms/EnetLibrary.h"
#include "kits/rooms/MessageCodec.h"

using namespace rooms;
using Clock = std::chrono::steady_clock;

namespace {

// One raw connection attempt and what became of it.
struct RawConnection {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool closed = false;
    Clock::time_point started = Clock::now();

    RawConnection(const std::string& local, std::uint16_t port) {
        ENetAddress from{ENET_HOST_ANY, ENET_PORT_ANY}, to{};
        EnetLibrary::Resolve(local, ENET_PORT_ANY, from);
        EnetLibrary::Resolve("127.0.0.1", port, to);
        host = enet_host_create(&from, 1, 2, 0, 0);
        if (host) peer = enet_host_connect(host, &to, 2, 0);
        // Sends the connection request now instead of at the first Poll.
        if (host) enet_host_flush(host);
    }
    ~RawConnection() {
        if (!host) return;
        // Notifies the server at once and raises no local event, so the host can be destroyed
        // right after.
        if (connected && !closed) enet_peer_disconnect_now(peer, 0);
        enet_host_destroy(host);
    }
    void Send(const std::vector<std::uint8_t>& bytes) {
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        // ENet takes ownership of the packet only when the send succeeds; after a failure it must
        // be freed here.
        if (enet_peer_send(peer, 0, p) != 0) enet_packet_destroy(p);
    }
    // Handles what arrived; says hello when the connection comes up.
    void Poll(FloodCounts& counts, const std::vector<std::uint8_t>& hello) {
        if (!host) {
            // Without a host nothing can ever arrive, so reporting it closed makes the Run loops
            // replace it.
            closed = true;
            return;
        }
        ENetEvent e;
        while (!closed && enet_host_service(host, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                connected = true;
                ++counts.connections;
                Send(hello);
            } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                closed = true;
                // An attempt that never came up also ends in a disconnect event, so only
                // established connections count as thrown out.
                if (connected) ++counts.thrownOut;
            } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(e.packet);
            }
        }
    }
    bool unanswered(double seconds) const {
        return !connected && std::chrono::duration<double>(Clock::now() - started).count() > seconds;
    }
};

}  // namespace

void MessageFlooder::Run() {
    const auto hello = MessageCodec::Encode(msg::Hello{"flood"});
    const auto request = MessageCodec::Encode(msg::TimeRequest{1.0});
    auto connection = std::make_unique<RawConnection>(local_, port_);
    ++counts_.attempts;
    while (!stop_) {
        connection->Poll(counts_, hello);
        if (connection->closed || connection->unanswered(1.0)) {
            connection = std::make_unique<RawConnection>(local_, port_);
            ++counts_.attempts;
            continue;
        }
        if (connection->connected) {
            for (int i = 0; i < 500; ++i) connection->Send(request);
            counts_.sent += 500;
            enet_host_flush(connection->host);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

void SlotFlooder::Run() {
    const auto hello = MessageCodec::Encode(msg::Hello{"idle"});
    // The slots start as null pointers, so the first pass opens them all.
    std::vector<std::unique_ptr<RawConnection>> slots(static_cast<std::size_t>(target_));
    while (!stop_) {
        int held = 0;
        for (std::size_t i = 0; i < slots.size() && !stop_; ++i) {
            auto& slot = slots[i];
            // Refused attempts are not answered at all: try again after a while.
            if (!slot || slot->closed || slot->unanswered(2.0)) {
                // Slots share the addresses in turn: with 160 addresses, slot 160 uses address 0
                // again, and 5,000 slots put 31 or 32 on each. The list must not be empty.
                slot = std::make_unique<RawConnection>(addresses_[i % addresses_.size()], port_);
                ++counts_.attempts;
            }
            slot->Poll(counts_, hello);
            held += slot->connected && !slot->closed;
        }
        held_ = held;
        // Often enough to answer the server's pings, no more: this thread shares the machine
        // with the load it disturbs.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
