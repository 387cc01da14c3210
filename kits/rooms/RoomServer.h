#pragma once
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kits/rooms/AddressBans.h"
#include "kits/rooms/CloseReason.h"
#include "kits/rooms/Endpoint.h"
#include "kits/rooms/MatchmakingIndex.h"
#include "kits/rooms/Messages.h"
#include "kits/rooms/RateLimiter.h"
#include "kits/rooms/RoomDirectory.h"
#include "kits/rooms/ServerRoom.h"

namespace rooms {

struct RoomServerConfig {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5055;  // 0: any free port (tests), see RoomServer::port()
    std::size_t maxPeers = 4000;
    // Connections one address may hold at once (half-open ones included); 0: no bound.
    // Generous, since a carrier's NAT puts many phones behind one address.
    std::size_t maxConnectionsPerAddress = 32;
    // Slots kept free for newcomers: when fewer are free, the connections that have sat in
    // no room the longest are let go until this many are free again.
    std::size_t reservedSlots = 200;
    // Per connection. Truck state at 20 Hz plus the game's calls stay far below these.
    double messagesPerSecond = 200;
    double messageBurst = 400;
    double bytesPerSecond = 64 * 1024;
    double byteBurst = 128 * 1024;
    // Seconds between room-list updates to clients in the lobby (sent only after a change).
    double roomListInterval = 1.0;
    // Malformed packets a connection may send before it is disconnected.
    int malformedLimit = 16;
    // Seconds a new connection has to say hello before it is let go (a handshake that loses
    // packets can take a few seconds; while slots are short, silent ones go sooner, as idle).
    double helloDeadlineSeconds = 10.0;
    // Seconds a connection may sit in no room (in the lobby, or never joining) before it is
    // let go; the game connects again when it next plays online.
    double idleSeconds = 60.0;
    // Seconds of silence after which a client counts as gone (its seat, and the master
    // role, pass on at once). A live client is heard at least twice a second (its 20 Hz
    // state, ENet's pings and acknowledgements), so lost packets alone do not get it there;
    // ENet's own limit on an unacknowledged message is three times this.
    double peerTimeoutSeconds = 5.0;
    // Seconds an address is refused after one of its connections was thrown out for abuse
    // (far over its rate limits, or malformed messages past the limit).
    double abuseRefusalSeconds = 30.0;
    // What the server clock reads at start (tests run it weeks ahead).
    double clockStartSeconds = 0;
    // In a cluster: the directory the servers share (RedisDirectory), this server's name in
    // it and the address clients reach it at (default: host and bound port). Without a
    // directory the server runs alone.
    std::shared_ptr<RoomDirectory> directory;
    std::string nodeName;
    std::optional<Endpoint> publicAddress;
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
    std::uint64_t freeSlots = 0;          // at the last housekeeping
    std::uint64_t expired = 0;            // no hello in time, or idle in no room
    std::uint64_t madeRoom = 0;           // idle ones let go to keep slots free
    std::uint64_t refusedAddresses = 0;   // new connections from a refused address
    std::uint64_t sendFailures = 0;       // messages that could not be queued for a client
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
    // The server clock in seconds (from clockStartSeconds at start). Clients keep their
    // estimate of it; inside a room they count from the room's base (ServerRoom::RoomTime).
    double Now() const;
    RoomServerStats stats() const;

private:
    struct Peer {
        std::uint32_t id = 0;
        ENetPeer* peer = nullptr;
        std::uint32_t address = 0;
        bool greeted = false;
        std::string nickName;
        std::string roomName;  // empty outside a room
        std::int32_t actor = 0;
        RateLimiter messages;
        RateLimiter bytes;
        RateLimiter overLimit;  // drained by what the two above turn away
        int malformed = 0;
        double connectedAt = 0;
        double outOfRoomSince = 0;  // since connecting or leaving the last room
        bool awaitingDirectory = false;  // a matchmaking request is out with the directory
    };

    // Sees every datagram before ENet does: drops those from refused endpoints, and
    // connection attempts from refused addresses.
    static int Intercept(ENetHost* host, ENetEvent* event);
    bool Intercepts(const ENetHost& host);
    void Housekeeping();
    std::size_t ReapHalfOpenConnections(double now);
    std::size_t LetGoOfQuietConnections(double now);
    void KeepSlotsFree(double now, std::size_t taken);
    // Closes a connection at once (its slot is free again), with the reason for the client.
    void Close(Peer& s, CloseReason reason);
    void CloseForAbuse(Peer& s, const std::string& why);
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
    void CreateHere(Peer& s, const msg::CreateRoom& options);
    void JoinHere(Peer& s, const std::string& name);
    // After anything that changes how a room matches or how full it is.
    void RoomChanged(ServerRoom& room);
    void RoomClosed(ServerRoom& room);

    // ---- in a cluster ----
    // Asks the directory for `s`; the answer runs `then` with the peer if it is still there.
    void AskDirectory(Peer& s, Operation op,
                      const std::function<void(RoomDirectory&, RoomDirectory::Reply)>& ask,
                      std::function<void(Peer&, const RoomDirectory::Answer&)> then);
    void OnRandomAnswer(Peer& s, const msg::JoinRandom& m, const RoomDirectory::Answer& a);
    void OnClaimAnswer(Peer& s, const msg::CreateRoom& m, const RoomDirectory::Answer& a);
    void OnSeatAnswer(Peer& s, const RoomDirectory::Answer& a);
    void OnNamedRoomAnswer(Peer& s, const RoomDirectory::Answer& a);
    void Redirect(Peer& s, Operation op, const RoomDirectory::Answer& a);
    void LeaveCurrentRoom(Peer& s, bool becameInactive, bool tellLeaver);
    void Refuse(Peer& s, Operation op, std::int16_t code, const std::string& why);
    bool InRoomOrRefuse(Peer& s, Operation op);
    double ClampTimestamp(const ServerRoom& room, double claimed) const;

    // Sending: one encoded packet shared by every recipient.
    ENetPacket* MakePacket(const Message& message, bool reliable);
    // Queues a packet for one client; counts and logs a failure.
    bool SendPacket(ENetPeer* peer, std::uint8_t channel, ENetPacket* packet);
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
    std::map<std::uint64_t, ServerRoom*> roomsByAge_;  // the room list shows the oldest first
    MatchmakingIndex matchmaking_;                     // join-random fills the oldest match
    AddressBans bans_;
    std::vector<double> halfOpenSince_;
    bool slotsShort_ = false;  // fewer free than twice the reserve  // per ENet peer slot: when its handshake was first seen
    std::vector<std::uint8_t> scratch_;
    double nextSendFailureLog_ = 0;
    double serviceNow_ = 0;  // the clock at the start of the current Service call
    std::uint64_t sendFailuresLogged_ = 0;

    std::atomic<std::uint64_t> roomCount_{0}, playerCount_{0}, connectionCount_{0}, messagesIn_{0},
        messagesOut_{0}, malformed_{0}, throttled_{0}, refused_{0}, abusers_{0}, freeSlots_{0}, expired_{0},
        madeRoom_{0}, refusedAddresses_{0}, sendFailures_{0};
};

}  // namespace rooms
