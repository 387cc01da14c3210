#pragma once
#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kits/rooms/ClockSync.h"
#include "kits/rooms/Endpoint.h"
#include "kits/rooms/Messages.h"
#include "kits/rooms/Room.h"
#include "kits/rooms/RoomClientListener.h"
#include "kits/rooms/ServerHop.h"

namespace rooms {

enum class ClientState { Disconnected, Connecting, ConnectedToMaster, Joining, InRoom, Leaving };

const char* ToString(ClientState state);

// The room-service client: one connection to a room server over ENet, polled from the
// owner's thread, or a local one-player room in offline mode. Several can live in one
// process (tests run four against one server); the game reaches one through RoomService.
//
// Operations return false (and log why) when they cannot be sent; results arrive as
// listener callbacks from Poll(). State the client keeps (the room, its players and their
// properties) changes when the server's answer is handled, so every member applies the
// same changes in the same order, the sender included.
class RoomClient {
public:
    using LogSink = std::function<void(const std::string&)>;

    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    void SetListener(RoomClientListener* listener) { listener_ = listener; }
    void SetLogSink(LogSink sink) { log_ = std::move(sink); }
    // The clock of offline mode's "server" (seconds). By default the process's steady clock;
    // a game on a virtual clock passes its own real-time clock so offline matches keep pace.
    void SetOfflineClock(std::function<double()> clock) { offlineClock_ = std::move(clock); }

    // ---- connection ----
    void SetServer(const Endpoint& server) { server_ = server; }
    const Endpoint& server() const { return server_; }
    // The server the connection leads to: server(), or the one of the cluster a join moved it to.
    const Endpoint& connectedTo() const { return connectedTo_; }
    // The local address the connection's socket binds to (empty: any). For machines with
    // several addresses, and for load tools that spread their clients over loopback.
    void SetLocalAddress(const std::string& host) { localAddress_ = host; }
    bool Connect();  // to server()
    bool Connect(const Endpoint& server) { SetServer(server); return Connect(); }
    void Disconnect();
    // Back to a new client's state without any callback: for tests starting from scratch.
    void Reset();
    bool IsConnected() const;  // offline mode counts as connected
    bool IsConnectedAndReady() const;
    ClientState state() const { return state_; }

    // Offline mode: counts as connected; joining any room enters a local one-player room at
    // once with the local player as master client, and every operation works inside it.
    bool SetOfflineMode(bool offline);
    bool offlineMode() const { return offline_; }

    void SetNickName(const std::string& nickName);
    const std::string& nickName() const { return local_.nickName; }

    // Scene synchronisation: report room scene changes through OnSceneChangeRequested.
    void SetAutomaticallySyncScene(bool on) { syncScene_ = on; }
    bool automaticallySyncScene() const { return syncScene_; }

    // ---- lobby: the list of visible rooms, refreshed while in it ----
    bool JoinLobby();
    bool LeaveLobby();
    bool InLobby() const { return inLobby_; }
    const std::vector<RoomInfo>& RoomList() const { return roomList_; }

    // ---- matchmaking ----
    bool JoinRandomRoom(const PropertyTable& expected, std::uint8_t expectedMaxPlayers);
    bool CreateRoom(const std::string& name, const RoomOptions& options);
    bool JoinRoom(const std::string& name);
    bool LeaveRoom(bool becomeInactive = true);
    bool SetRoomOpen(bool open);
    bool SetRoomVisible(bool visible);
    bool SetRoomFlags(bool open, bool visible);
    // Records `sceneName` as the room's scene and tells the others (master client only).
    // Loading it locally is the caller's part.
    bool SetRoomScene(const std::string& sceneName);

    // ---- room state ----
    bool InRoom() const { return state_ == ClientState::InRoom; }
    const Room* CurrentRoom() const { return InRoom() ? &room_ : nullptr; }
    const Player& LocalPlayer() const { return local_; }
    bool IsMasterClient() const;
    const Player* MasterClient() const;
    const Player* GetPlayer(std::int32_t actor) const;
    std::vector<const Player*> PlayerList() const;
    std::vector<const Player*> PlayerListOthers() const;

    // Merges `properties` into a player's (only the local one may be changed) or the room's.
    // Outside a room, local player properties are kept and sent on the next join.
    bool SetPlayerProperties(std::int32_t actor, const PropertyTable& properties);
    bool SetRoomProperties(const PropertyTable& properties);
    bool SetScore(std::int32_t actor, std::int32_t score);
    bool AddScore(std::int32_t actor, std::int32_t delta);
    static std::int32_t GetScore(const Player& player);

    // Seconds on the room server's clock, the same on every client. Inside a room the clock
    // counts from the room's creation, so that a float of it (how "StartTime" is stored)
    // stays precise however long the server has been up.
    double ServerTime() const;
    double roundTripTime() const { return clock_.bestRoundTrip(); }

    // ---- networked objects ----
    // Registers a new object owned by the local player and tells the room. The caller builds
    // the local copy; the others get OnObjectSpawned.
    std::optional<ObjectInfo> Instantiate(const std::string& templateName, const Vec3& position,
                                          const Quat& rotation, std::uint8_t group = 0);
    // Only the owner may destroy an object.
    bool Destroy(std::int32_t viewId);
    const ObjectInfo* Object(std::int32_t viewId) const;
    const std::map<std::int32_t, ObjectInfo>& Objects() const { return objects_; }
    bool IsMine(std::int32_t viewId) const;
    bool Rpc(std::int32_t viewId, const std::string& method, RpcTarget target, const std::vector<Value>& args);
    // Unreliable state of an owned object, for smoothing remote copies.
    bool SendViewState(std::int32_t viewId, const std::vector<Value>& values);

    // ---- pumping ----
    // Delivers local events, then handles what arrived from the server. Call once a frame.
    void Poll();
    // While paused, arrivals are kept (not applied) until resumed: used across scene loads.
    void SetMessageQueuePaused(bool paused) { paused_ = paused; }
    // The connection's UDP socket (-1 when none), for callers that wait on it between polls.
    int socketHandle() const { return host_ ? static_cast<int>(host_->socket) : -1; }
    bool messageQueuePaused() const { return paused_; }
    // Bytes on the wire to and from the server since this client was made (UDP payloads).
    std::uint64_t bytesSent() const { return bytesSent_; }
    std::uint64_t bytesReceived() const { return bytesReceived_; }

private:
    struct Incoming {
        std::optional<Message> message;
        bool connectionClosed = false;
    };

    double LocalTime() const;
    void CountTraffic();
    void DrainLocalEvents();
    void ServiceNetwork();
    void DrainInbox();
    void SyncClockIfDue();
    void Post(std::function<void()> event);
    bool SendToServer(const Message& message, bool reliable = true);
    bool CheckSendable(const Message& message, const char* what);
    void CloseConnection();
    void ClearRoom();
    void OnConnectionClosed();
    void Log(const std::string& line) const;
    bool CanMatchmake(const char* what) const;
    void EnterOfflineRoom(const std::string& name, const RoomOptions& options, bool created);
    Player* MutablePlayer(std::int32_t actor);
    void RunLocally(const msg::RpcRequest& call);

    void Apply(const msg::Welcome& m);
    void Apply(const msg::TimeReply& m);
    void Apply(const msg::JoinedRoom& m);
    void Apply(const msg::OperationFailed& m);
    void Apply(const msg::LeftRoom& m);
    void Apply(const msg::PlayerJoined& m);
    void Apply(const msg::PlayerLeft& m);
    void Apply(const msg::MasterChanged& m);
    void Apply(const msg::PlayerPropertiesChanged& m);
    void Apply(const msg::RoomPropertiesChanged& m);
    void Apply(const msg::RoomFlagsChanged& m);
    void Apply(const msg::SceneChanged& m);
    void Apply(const msg::RpcEvent& m);
    void Apply(const msg::ObjectSpawned& m);
    void Apply(const msg::ObjectDestroyed& m);
    void Apply(const msg::OwnerChanged& m);
    void Apply(const msg::ViewStateEvent& m);
    void Apply(const msg::RoomList& m);
    void Apply(const msg::NickNameChanged& m);
    void Apply(const msg::Redirect& m);
    // ---- sent to another server of the cluster ----
    void StartHop(const msg::Redirect& to);
    void ServiceHop();
    void SwitchToHop();
    void FailHop(const std::string& why, std::int16_t code);
    void LeaveLobbyForRoom();
    template <class M>
    void Apply(const M&);  // client-to-server messages never come back

    RoomClientListener* listener_ = nullptr;
    LogSink log_;
    std::function<double()> offlineClock_;
    Endpoint server_;
    std::string localAddress_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    Endpoint connectedTo_;  // the server this connection leads to (another after a hop)
    std::unique_ptr<ServerHop> hop_;
    Operation hopOperation_ = Operation::JoinRandom;  // what the game asked, to report a failed hop
    int hops_ = 0;
    msg::CreateRoom lastCreate_;  // asked again at the server a Redirect names
    ClientState state_ = ClientState::Disconnected;
    bool offline_ = false;
    bool syncScene_ = false;
    bool paused_ = false;
    bool versionRefused_ = false;
    bool inLobby_ = false;
    std::vector<RoomInfo> roomList_;

    Player local_;
    PropertyTable pendingLocalProperties_;  // set before joining, sent on join
    Room room_;
    std::map<std::int32_t, ObjectInfo> objects_;
    std::int32_t nextViewIndex_ = 1;

    std::chrono::steady_clock::time_point epoch_;
    ClockSync clock_;
    double nextClockSync_ = 0;
    int quickSyncsLeft_ = 0;

    std::deque<std::function<void()>> localEvents_;
    std::deque<Incoming> inbox_;
    std::vector<std::uint8_t> scratch_;
    std::uint64_t bytesSent_ = 0, bytesReceived_ = 0;
};

}  // namespace rooms
