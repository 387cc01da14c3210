/*
 * Drives room clients and raw connections from the test's own thread, where nothing moves unless
 * something polls it. A TestClient ties a RoomClient to a recorder that turns callbacks into
 * vectors, and the pump functions poll a set of clients until a condition on those vectors or on
 * client state holds. RawPeer sits beside them and talks ENet directly, sending any bytes and
 * collecting the decoded replies. Tests therefore act first, pump next, and check what was
 * recorded last.
 */
#pragma once
// Helpers for tests that run several room clients against an in-process server on loopback.
#include <enet/enet.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kits/rooms/CloseReason.h"
#include "kits/rooms/EnetLibrary.h"
#include "kits/rooms/MessageCodec.h"
#include "kits/rooms/RoomClient.h"
#include "kits/rooms/RoomServerThread.h"

namespace rooms::testing {

// Remembers every callback a client got, in order.
class RecordingListener : public RoomClientListener {
public:
    // Mostly connection, lobby and membership events, some with a suffix such as
    // "PlayerEntered:Bo". Property changes, calls, objects, scenes and refusals go only to their
    // own vectors, so order is kept within a vector but not between two of them.
    std::vector<std::string> events;
    std::vector<msg::RpcEvent> calls;
    std::vector<std::pair<std::int32_t, PropertyTable>> playerChanges;  // actor, changed keys
    std::vector<PropertyTable> roomChanges;
    std::vector<ObjectInfo> spawned;
    std::vector<std::int32_t> destroyed;
    std::vector<std::pair<std::int32_t, std::int32_t>> ownerChanges;
    std::vector<std::int32_t> masterSwitches;
    std::vector<std::string> scenes;
    std::vector<std::string> refusals;
    std::vector<std::vector<RoomInfo>> roomLists;
    // Holds the code of the latest failure only and stays 0 until one happens.
    std::int16_t lastJoinRandomFailure = 0;

    // Compares whole strings, so an event with a suffix must be given in full: "PlayerLeft:Bo"
    // counts, "PlayerLeft" does not.
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event;
        return n;
    }

    void OnConnectedToMaster() override { events.push_back("ConnectedToMaster"); }
    void OnDisconnected(DisconnectCause c) override { events.push_back(std::string("Disconnected:") + ToString(c)); }
    void OnCreatedRoom() override { events.push_back("CreatedRoom"); }
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override {
        events.push_back("RoomList");
        roomLists.push_back(rooms);
    }
    void OnLeftLobby() override { events.push_back("LeftLobby"); }
    void OnJoinRandomFailed(std::int16_t code, const std::string&) override {
        events.push_back("JoinRandomFailed");
        lastJoinRandomFailure = code;
    }
    void OnCreateRoomFailed(std::int16_t, const std::string&) override { events.push_back("CreateRoomFailed"); }
    void OnJoinedRoom() override { events.push_back("JoinedRoom"); }
    void OnLeftRoom() override { events.push_back("LeftRoom"); }
    void OnPlayerEnteredRoom(const Player& p) override { events.push_back("PlayerEntered:" + p.nickName); }
    void OnPlayerLeftRoom(const Player& p) override { events.push_back("PlayerLeft:" + p.nickName); }
    void OnMasterClientSwitched(const Player& p) override {
        // The event text names no player; the new master's actor number goes to `masterSwitches`,
        // at the same position as this event among the switches.
        events.push_back("MasterSwitched");
        masterSwitches.push_back(p.actorNumber);
    }
    void OnPlayerPropertiesUpdate(const Player& p, const PropertyTable& changed) override {
        playerChanges.emplace_back(p.actorNumber, changed);
    }
    void OnRoomPropertiesUpdate(const PropertyTable& changed) override { roomChanges.push_back(changed); }
    void OnOperationRefused(Operation, std::int16_t, const std::string& m) override { refusals.push_back(m); }
    void OnRpc(const msg::RpcEvent& call) override { calls.push_back(call); }
    void OnObjectSpawned(const ObjectInfo& o) override { spawned.push_back(o); }
    void OnObjectDestroyed(std::int32_t id) override { destroyed.push_back(id); }
    void OnOwnerChanged(std::int32_t id, std::int32_t owner) override { ownerChanges.emplace_back(id, owner); }
    void OnSceneChangeRequested(const std::string& s) override { scenes.push_back(s); }
};

// A client with its own recorder.
struct TestClient {
    RoomClient client;
    RecordingListener seen;
    std::vector<std::string> log;

    explicit TestClient(const std::string& nick, const std::string& localAddress = {}) {
        client.SetLocalAddress(localAddress);
        // Listener and log are attached in the constructor, before a test can connect, so the
        // first callbacks are recorded too.
        client.SetListener(&seen);
        client.SetLogSink([this](const std::string& line) { log.push_back(line); });
        client.SetNickName(nick);
    }
};

// The clients of one test, for fixtures to inherit: made in order, polled together.
struct ClientPool {
    // Held by pointer so that the vector can grow without moving a client; references from
    // AddClient stay valid as more are added.
    std::vector<std::unique_ptr<TestClient>> clients;

    TestClient& AddClient(const std::string& nick, const std::string& localAddress = {}) {
        clients.push_back(std::make_unique<TestClient>(nick, localAddress));
        return *clients.back();
    }
    // Returns plain pointers in order of creation, ready for PumpUntil. The pool keeps ownership,
    // and a client added later is missing from a list taken earlier.
    std::vector<TestClient*> All() {
        std::vector<TestClient*> out;
        for (auto& c : clients) out.push_back(c.get());
        return out;
    }
};

// Polls everything until `done` holds or the time runs out; true when it held.
inline bool PumpUntil(const std::vector<TestClient*>& clients, const std::function<bool()>& done,
                      double seconds = 3.0) {
    // Uses the steady clock, so a change of the system time neither cuts the wait short nor
    // stretches it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Each client is polled once before `done` is asked, so the condition sees a full round
        // and not half of one.
        for (TestClient* c : clients) c->client.Poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Asks once more after the deadline, so a condition met at the last moment still counts.
    return done();
}

// The condition is never true, so this polls for the full time. It suits waits with no event to
// look for, such as clock pings or a check that nothing arrives.
inline void PumpFor(const std::vector<TestClient*>& clients, double seconds) {
    PumpUntil(clients, [] { return false; }, seconds);
}

// A hand-made peer that speaks the raw protocol, for sending what a well-behaved client
// never would. `local` picks the loopback address it comes from (127.0.0.2, ...), so that
// a test can play several machines.
class RawPeer {
public:
    explicit RawPeer(std::uint16_t port, const char* local = nullptr) {
        // ENet must be initialised before a host is created, and a test may build a RawPeer before
        // any other user of the library.
        EnetLibrary::Initialize();
        ENetAddress from{ENET_HOST_ANY, ENET_PORT_ANY};
        if (local) EnetLibrary::Resolve(local, ENET_PORT_ANY, from);
        // One peer and two channels, with no bandwidth limits. A null address leaves the choice of
        // local address and port to the system.
        host_ = enet_host_create(local ? &from : nullptr, 1, 2, 0, 0);
        ENetAddress address;
        EnetLibrary::Resolve("127.0.0.1", port, address);
        peer_ = enet_host_connect(host_, &address, 2, 0);
        // enet_host_connect only queues the request; the flush sends it now. The connection is
        // complete only after WaitConnected or another pump has seen the connect event.
        enet_host_flush(host_);
    }
    ~RawPeer() {
        if (!host_) return;
        // Says goodbye only on a connection that is still up, so the server learns of the end at
        // once and need not wait for a timeout.
        if (peer_ && connected_ && !disconnected_) enet_peer_disconnect_now(peer_, 0);
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
    // Gone without a word, as a phone that loses its network: the server hears nothing more.
    void Vanish() {
        // enet_host_destroy sends no disconnect to the other side, which is the point here. The
        // cleared pointers turn later sends, polls and the destructor into no-ops.
        enet_host_destroy(host_);
        host_ = nullptr;
        peer_ = nullptr;
    }

    // Returns false when the time runs out, for instance when the server never accepts the
    // connection.
    bool WaitConnected(double seconds = 3.0) {
        return Pump([&] { return connected_; }, seconds);
    }
    // Takes the bytes as they are, with no encoding or check. With `flush` false, several packets
    // can be queued and go out together on the next flush or service call.
    void SendBytes(const std::vector<std::uint8_t>& bytes, bool flush = true) {
        if (!host_) return;
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        // ENet owns the packet only after a successful send; on failure it is still ours and would
        // leak if not destroyed.
        if (enet_peer_send(peer_, 0, p) != 0) enet_packet_destroy(p);
        if (flush) enet_host_flush(host_);
    }
    void Send(const Message& m) { SendBytes(MessageCodec::Encode(m)); }

    // Services the connection until `done` holds; received messages collect in `received`.
    bool Pump(const std::function<bool()>& done, double seconds = 3.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The wait of up to 1 ms inside Service paces this loop, so it needs no sleep of its own.
        // After Vanish it ends at once and only `done` decides the result.
        while (host_ && std::chrono::steady_clock::now() < deadline) {
            Service(1);
            if (done()) return true;
        }
        return done();
    }
    // Handles what has arrived without waiting: for tests that drive many peers at once.
    void Poll() {
        if (host_) Service(0);
    }

    template <class M>
    const M* Last() const {
        // Searches from the newest message back, so repeated replies give the latest one, or null
        // if there is none of that type. The pointer leads into `received` and may dangle once
        // another message is added.
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (auto* m = std::get_if<M>(&*it)) return m;
        return nullptr;
    }

    bool connected() const { return connected_ && !disconnected_; }
    bool disconnected() const { return disconnected_; }
    std::vector<Message> received;
    // Taken from the data value of the disconnect event, so it is meaningful only once
    // disconnected() is true.
    CloseReason closeReason = CloseReason::None;

private:
    void Service(enet_uint32 waitMs) {
        ENetEvent e;
        while (enet_host_service(host_, &e, waitMs) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                disconnected_ = true;
                closeReason = static_cast<CloseReason>(e.data);
            }
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                auto r = MessageCodec::Decode(std::span<const std::uint8_t>(e.packet->data, e.packet->dataLength));
                // Bytes that do not decode are dropped silently, so `received` holds valid
                // messages only.
                if (r.message) received.push_back(*r.message);
                // A received packet belongs to the receiver and must be freed whether or not it
                // decoded.
                enet_packet_destroy(e.packet);
            }
            // Only the first call may wait; after one event the rest of the queue is drained
            // without delay.
            waitMs = 0;
        }
    }

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    // Stays true after a disconnect, so WaitConnected still succeeds for a peer that was accepted
    // and then closed; connected() combines both flags.
    bool connected_ = false;
    bool disconnected_ = false;
};

}  // namespace rooms::testing
