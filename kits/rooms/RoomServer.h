#pragma once
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kits/rooms/Messages.h"
#include "kits/rooms/RateLimiter.h"
#include "kits/rooms/ServerRoom.h"

namespace rooms {

struct RoomServerConfig {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5055;  // 0: any free port (tests), see RoomServer::port()
    std::size_t maxPeers = 4000;
    // Per connection. Truck state at 20 Hz plus the game's calls stay far below these.
    double messagesPerSecond = 200;
    double messageBurst = 400;
    double bytesPerSecond = 64 * 1024;
    double byteBurst = 128 * 1024;
    // Seconds between room-list updates to clients in the lobby (sent only after a change).
    double roomListInterval = 1.0;
    // Malformed packets a connection may send before it is disconnected.
    int malformedLimit = 16;
    // Seconds a new connection has to say hello before it is let go.
    double helloDeadlineSeconds = 10.0;
    // Room events ("room X created", "Ann joined ..."); none when empty.
    std::function<void(const std::string&)> log;
};

// Counters for the summary line and for tests; readable from any thread.
struct RoomServerStats {
    std::uint64_t rooms = 0;
    std::uint64_t players = 0;       // players inside rooms
    std::uint64_t connections = 0;
    std::uint64_t messagesIn = 0;
    std::uint64_t messagesOut = 0;   // one per recipient
    std::uint64_t malformed = 0;
    std::uint64_t throttled = 0;
    std::uint64_t refused = 0;
    std::uint64_t disconnectedForAbuse = 0;
};

// The room server: matchmaking, rooms, properties, remote-call relay, networked-object
// registry, master-client hand-over, scene changes and the shared clock, over ENet.
// It trusts no packet: the sender of every message is the connection it came from, sizes
// and rates are bounded, and what a client may change is checked.
// Single-threaded: call Service() from one thread (RoomServerThread does it for tests).
class RoomServer {
public:
    explicit RoomServer(RoomServerConfig config);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds the address. False (with a log line) when it cannot.
    bool Start();
    // Handles everything that has arrived, waiting up to `timeoutMs` for the first event.
    void Service(int timeoutMs);
    // Disconnects every client and closes the socket.
    void Stop();

    bool running() const { return host_ != nullptr; }
    std::uint16_t port() const;
    // Seconds since the server started: the room clock all clients share.
    double Now() const;
    RoomServerStats stats() const;

private:
    struct Peer {
        std::uint32_t id = 0;
        ENetPeer* peer = nullptr;
        bool greeted = false;
        std::string nickName;
        std::string roomName;  // empty outside a room
        std::int32_t actor = 0;
        RateLimiter messages;
        RateLimiter bytes;
        int malformed = 0;
        double connectedAt = 0;
        bool dropping = false;
    };

    void DropSilentConnections();
    void SendRoomListIfChanged();
    msg::RoomList BuildRoomList() const;
    void OnConnect(ENetPeer* peer);
    void OnDisconnect(ENetPeer* peer);
    void OnReceive(ENetPeer* peer, const ENetPacket& packet);
    void Dispatch(Peer& s, const Message& message);
    void CountMalformed(Peer& s, const std::string& why);
    Peer* PeerOf(ENetPeer* peer);
    ServerRoom* RoomOf(const Peer& s);

    void Handle(Peer& s, const msg::Hello& m);
    void Handle(Peer& s, const msg::SetNickName& m);
    void Handle(Peer& s, const msg::TimeRequest& m);
    void Handle(Peer& s, const msg::JoinRandom& m);
    void Handle(Peer& s, const msg::CreateRoom& m);
    void Handle(Peer& s, const msg::JoinRoom& m);
    void Handle(Peer& s, const msg::LeaveRoom& m);
    void Handle(Peer& s, const msg::SetPlayerProperties& m);
    void Handle(Peer& s, const msg::SetRoomProperties& m);
    void Handle(Peer& s, const msg::SetRoomFlags& m);
    void Handle(Peer& s, const msg::LoadScene& m);
    void Handle(Peer& s, const msg::RpcRequest& m);
    void Handle(Peer& s, const msg::InstantiateRequest& m);
    void Handle(Peer& s, const msg::DestroyRequest& m);
    void Handle(Peer& s, const msg::ViewStateRequest& m);
    void Handle(Peer& s, const msg::JoinLobby& m);
    void Handle(Peer& s, const msg::LeaveLobby& m);
    template <class M>
    void Handle(Peer& s, const M&);  // messages only the server sends

    void EnterRoom(Peer& s, ServerRoom& room, bool created);
    void LeaveCurrentRoom(Peer& s, bool becameInactive, bool tellLeaver);
    void Refuse(Peer& s, Operation op, std::int16_t code, const std::string& why);
    bool InRoomOrRefuse(Peer& s, Operation op);
    double ClampTimestamp(double claimed) const;

    // Sending: one encoded packet shared by every recipient.
    ENetPacket* MakePacket(const Message& message, bool reliable);
    void Send(Peer& s, const Message& message, bool reliable = true);
    enum class Audience { Everyone, OthersThan, Only };
    void SendToRoom(const ServerRoom& room, const Message& message, Audience who, std::int32_t actor,
                    bool reliable = true);
    void Log(const std::string& line) const;

    RoomServerConfig config_;
    ENetHost* host_ = nullptr;
    std::chrono::steady_clock::time_point epoch_;
    std::uint32_t nextPeerId_ = 1;
    std::uint64_t nextRoomOrder_ = 1;
    double nextHousekeeping_ = 0;
    std::unordered_set<std::uint32_t> lobby_;  // connections that follow the room list
    bool roomListChanged_ = false;
    double nextRoomList_ = 0;
    std::unordered_map<std::uint32_t, Peer> peers_;
    std::map<std::string, std::unique_ptr<ServerRoom>> rooms_;
    std::map<std::uint64_t, ServerRoom*> roomsByAge_;  // join-random fills the oldest first
    std::vector<std::uint8_t> scratch_;

    std::atomic<std::uint64_t> roomCount_{0}, playerCount_{0}, connectionCount_{0}, messagesIn_{0},
        messagesOut_{0}, malformed_{0}, throttled_{0}, refused_{0}, abusers_{0};
};

}  // namespace rooms
