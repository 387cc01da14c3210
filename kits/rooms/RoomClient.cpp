/*
 * Runs the client side of the room service: it holds one ENet connection to a server, mirrors the
 * state of the room the player is in, and can imitate a server in offline mode. Requests check the
 * client state, send a message or act locally, and queue their own callbacks through Post. Poll
 * has to be called regularly: it runs those queued events, moves packets into inbox_, applies them
 * in order through the Apply overloads, and keeps the clock estimate fresh. When the server
 * redirects a join, a ServerHop opens a second connection beside the first, which replaces it only
 * once the join there has succeeded.
 */
#include "kits/rooms/RoomClient.h"

#include <algorithm>
#include <limits>
#include <span>

#include "kits/rooms/CloseReason.h"
#include "kits/rooms/EnetLibrary.h"
#include "kits/rooms/Limits.h"
#include "kits/rooms/MessageCodec.h"

namespace rooms {

namespace {

constexpr double kClockSyncInterval = 2.0;  // seconds between pings once settled
constexpr double kQuickSyncInterval = 0.05; // the first pings after connecting
constexpr int kQuickSyncs = 8;
constexpr char kScoreKey[] = "score";
constexpr char kOfflineRoomName[] = "offline room";
constexpr std::int32_t kOfflineActor = 1;
// How long a hop to another server of the cluster may take, and how many in a row.
constexpr double kHopPatienceSeconds = 5.0;
// StartHop counts before it compares, so three redirects in a row are followed and the fourth
// fails the request.
constexpr int kMaxHops = 3;

}  // namespace

const char* ToString(ClientState state) {
    switch (state) {
        case ClientState::Disconnected: return "Disconnected";
        case ClientState::Connecting: return "Connecting";
        case ClientState::ConnectedToMaster: return "ConnectedToMaster";
        case ClientState::Joining: return "Joining";
        case ClientState::InRoom: return "InRoom";
        case ClientState::Leaving: return "Leaving";
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // when a new enumerator is not handled.
    return "?";
}

const char* ToString(DisconnectCause cause) {
    switch (cause) {
        case DisconnectCause::ClientDisconnect: return "ClientDisconnect";
        case DisconnectCause::ConnectFailed: return "ConnectFailed";
        case DisconnectCause::ConnectionLost: return "ConnectionLost";
        case DisconnectCause::VersionMismatch: return "VersionMismatch";
        case DisconnectCause::InvalidAddress: return "InvalidAddress";
    }
    return "?";
}

// epoch_ is the zero point of LocalTime. isLocal has to be set again wherever local_ is rebuilt,
// because PlayerListOthers and the property handlers go by it.
RoomClient::RoomClient() : epoch_(std::chrono::steady_clock::now()) { local_.isLocal = true; }

RoomClient::~RoomClient() { CloseConnection(); }

// Seconds since this object was built, on the steady clock, so a change of the system's date or
// time does not make it jump.
double RoomClient::LocalTime() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

void RoomClient::Log(const std::string& line) const {
    if (log_) log_(line);
}

// Queues a callback for the next Poll, so the listener is not entered from inside the call that
// caused the event.
void RoomClient::Post(std::function<void()> event) { localEvents_.push_back(std::move(event)); }

// ---- connection -------------------------------------------------------------------------

bool RoomClient::Connect() {
    if (offline_) {
        Log("Connect refused: the client is in offline mode");
        return false;
    }
    if (state_ != ClientState::Disconnected) {
        Log(std::string("Connect refused: client is ") + ToString(state_));
        return false;
    }
    if (!EnetLibrary::Initialize()) {
        Log("Connect failed: ENet did not start");
        return false;
    }
    ENetAddress address;
    if (!EnetLibrary::Resolve(server_.host, server_.port, address)) {
        Log("Connect failed: cannot resolve " + server_.host);
        // state_ is still Disconnected here, so the game may call Connect again from this
        // callback.
        Post([this] { if (listener_) listener_->OnDisconnected(DisconnectCause::InvalidAddress); });
        return true;  // the request was taken; the failure arrives as a callback
    }
    // The wildcard address is only a starting value: it is passed to ENet just when a local
    // address was set and resolved into it; otherwise the host is created with a null address.
    ENetAddress local{ENET_HOST_ANY, ENET_PORT_ANY};
    if (!localAddress_.empty() && !EnetLibrary::Resolve(localAddress_, ENET_PORT_ANY, local)) {
        Log("Connect failed: cannot resolve the local address " + localAddress_);
        return false;
    }
    // Room for a single peer, the server; the two zeros leave incoming and outgoing bandwidth
    // unlimited.
    host_ = enet_host_create(localAddress_.empty() ? nullptr : &local, 1, kChannelCount, 0, 0);
    if (!host_) {
        Log("Connect failed: cannot open a socket");
        return false;
    }
    host_->maximumPacketSize = Limits::kMaxServerPacket;
    host_->maximumWaitingData = Limits::kMaxClientWaitingData;
    // This only starts the handshake. ServiceNetwork sends Hello when ENet reports the connection,
    // and the client counts as connected to the master when Welcome is applied.
    peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
    if (!peer_) {
        CloseConnection();
        Log("Connect failed: no peer slot");
        return false;
    }
    // A frame may hitch for seconds (a scene being built): give up on the server only after
    // 10 s without answers, 30 s at most.
    enet_peer_timeout(peer_, kEnetTimeoutLimit, kEnetTimeoutMinimumMs, kEnetTimeoutMaximumMs);
    // connectedTo_ names the server actually in use and changes with a hop, while server_ remains
    // the address that Connect goes to.
    connectedTo_ = server_;
    state_ = ClientState::Connecting;
    versionRefused_ = false;
    clock_.Reset();
    return true;
}

// Frees the network side only: it neither changes state_ nor tells the listener, which is left to
// the callers. It may be called with nothing open, since each part is tested first.
void RoomClient::CloseConnection() {
    hop_.reset();
    if (peer_) {
        // The peer lives inside the host's memory, so it is let go before the host is destroyed.
        // This form of disconnect notifies the server at once and raises no event here.
        enet_peer_disconnect_now(peer_, 0);
        peer_ = nullptr;
    }
    if (host_) {
        enet_host_flush(host_);
        // The byte counters belong to the host, so they are collected before it is destroyed.
        CountTraffic();
        enet_host_destroy(host_);
        host_ = nullptr;
    }
    inbox_.clear();
}

// Puts the client back to its starting state without a word to the listener: unlike Disconnect, it
// posts nothing and also drops callbacks still queued. The listener, the log function and the
// traffic totals stay.
void RoomClient::Reset() {
    CloseConnection();
    offline_ = false;
    syncScene_ = false;
    paused_ = false;
    versionRefused_ = false;
    inLobby_ = false;
    roomList_.clear();
    ClearRoom();
    state_ = ClientState::Disconnected;
    local_ = Player{};
    local_.isLocal = true;
    pendingLocalProperties_.clear();
    localEvents_.clear();
    server_ = Endpoint{};
    clock_.Reset();
}

void RoomClient::Disconnect() {
    // Read before the state is overwritten below. A second Disconnect in a row finds false here
    // and so posts no second callback.
    bool wasConnected = offline_ || state_ != ClientState::Disconnected;
    CloseConnection();
    inLobby_ = false;
    roomList_.clear();
    offline_ = false;
    ClearRoom();
    state_ = ClientState::Disconnected;
    if (wasConnected) Post([this] { if (listener_) listener_->OnDisconnected(DisconnectCause::ClientDisconnect); });
}

bool RoomClient::IsConnected() const { return offline_ || state_ != ClientState::Disconnected; }

// True only in the settled states. Connecting, Joining and Leaving count as connected but not
// ready, because an answer from the server is still due.
bool RoomClient::IsConnectedAndReady() const {
    return offline_ || state_ == ClientState::ConnectedToMaster || state_ == ClientState::InRoom;
}

bool RoomClient::SetOfflineMode(bool offline) {
    // Setting the mode it already has succeeds without effect, so OnConnectedToMaster is not
    // posted twice.
    if (offline == offline_) return true;
    if (offline) {
        if (state_ != ClientState::Disconnected) {
            Log("Offline mode refused: disconnect from the server first");
            return false;
        }
        offline_ = true;
        // Offline mode poses as a connected client, which lets the same CanMatchmake check serve
        // both modes.
        state_ = ClientState::ConnectedToMaster;
        Post([this] { if (listener_) listener_->OnConnectedToMaster(); });
    } else {
        offline_ = false;
        inLobby_ = false;
        roomList_.clear();
        ClearRoom();
        state_ = ClientState::Disconnected;
    }
    return true;
}

void RoomClient::SetNickName(const std::string& nickName) {
    // The limit counts bytes, not characters. Control characters then become spaces, so a tab
    // between "a" and "b" gives "a b".
    std::string name = nickName.substr(0, Limits::kMaxNameBytes);
    std::replace_if(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, ' ');
    local_.nickName = name;
    // The room's player list holds its own copy of the local player. Outside a room the list is
    // empty and nothing is found.
    if (Player* p = MutablePlayer(local_.actorNumber)) p->nickName = name;
    // A name set before ENet reports the connection needs no message of its own, as Hello carries
    // local_.nickName.
    if (!offline_ && (state_ == ClientState::ConnectedToMaster || state_ == ClientState::InRoom))
        SendToServer(msg::SetNickName{name});
}

// ---- matchmaking ------------------------------------------------------------------------

bool RoomClient::CanMatchmake(const char* what) const {
    if (state_ == ClientState::ConnectedToMaster) return true;
    Log(std::string(what) + " refused: client is " + ToString(state_) +
        (state_ == ClientState::InRoom ? " (leave the room first)" : ""));
    return false;
}

bool RoomClient::JoinLobby() {
    if (!CanMatchmake("JoinLobby")) return false;
    if (inLobby_) return true;
    // inLobby_ is set only once the request has gone out; should the server refuse it, Apply for
    // OperationFailed takes the flag back.
    if (!offline_ && !SendToServer(msg::JoinLobby{})) return false;
    inLobby_ = true;
    // Offline there are no other rooms: the list is empty at once.
    if (offline_) Post([this] { if (listener_ && inLobby_) listener_->OnRoomListUpdate(roomList_); });
    return true;
}

bool RoomClient::LeaveLobby() {
    if (!inLobby_) return false;
    if (!offline_) SendToServer(msg::LeaveLobby{});
    // The lobby is left here without waiting for the server. A room list already on its way is
    // then ignored, because Apply for RoomList tests this flag.
    inLobby_ = false;
    roomList_.clear();
    Post([this] { if (listener_) listener_->OnLeftLobby(); });
    return true;
}

void RoomClient::LeaveLobbyForRoom() {
    // Joining a room leaves the lobby (the server stops the list on its side).
    if (!inLobby_) return;
    inLobby_ = false;
    roomList_.clear();
    Post([this] { if (listener_) listener_->OnLeftLobby(); });
}

bool RoomClient::JoinRandomRoom(const PropertyTable& expected, std::uint8_t expectedMaxPlayers) {
    if (!CanMatchmake("JoinRandomRoom")) return false;
    LeaveLobbyForRoom();
    if (offline_) {
        // Offline there is no room to find, so one is made up for a single player, with the
        // expected properties as its own, and the search succeeds.
        RoomOptions options;
        options.maxPlayers = 1;
        options.customRoomProperties = expected;
        EnterOfflineRoom(kOfflineRoomName, options, false);
        return true;
    }
    msg::JoinRandom request{expected, expectedMaxPlayers};
    // The state becomes Joining only after the request was sent. JoinedRoom and Redirect are
    // ignored in other states, and a failed send leaves the client free to try again.
    if (!CheckSendable(request, "JoinRandomRoom") || !SendToServer(request)) return false;
    state_ = ClientState::Joining;
    return true;
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    if (!CanMatchmake("CreateRoom")) return false;
    LeaveLobbyForRoom();
    if (offline_) {
        EnterOfflineRoom(name.empty() ? kOfflineRoomName : name, options, true);
        return true;
    }
    msg::CreateRoom request{name, options.maxPlayers, options.isOpen, options.isVisible,
                            options.customRoomProperties, options.customRoomPropertiesForLobby};
    if (!CheckSendable(request, "CreateRoom") || !SendToServer(request)) return false;
    // Kept for StartHop: if the server redirects the creation, the same options have to be sent
    // again to the other server.
    lastCreate_ = request;
    state_ = ClientState::Joining;
    return true;
}

bool RoomClient::JoinRoom(const std::string& name) {
    if (!CanMatchmake("JoinRoom")) return false;
    LeaveLobbyForRoom();
    if (offline_) {
        // Offline a room of whatever name can be joined; it gets the default options, so
        // maxPlayers is 4.
        EnterOfflineRoom(name, RoomOptions{}, false);
        return true;
    }
    msg::JoinRoom request{name};
    if (!CheckSendable(request, "JoinRoom") || !SendToServer(request)) return false;
    state_ = ClientState::Joining;
    return true;
}

// Offline counterpart of applying JoinedRoom. The room can be used as soon as this returns, while
// the callbacks wait for the next Poll.
void RoomClient::EnterOfflineRoom(const std::string& name, const RoomOptions& options, bool created) {
    ClearRoom();
    room_.name = name;
    room_.maxPlayers = options.maxPlayers;
    room_.isOpen = options.isOpen;
    room_.isVisible = options.isVisible;
    room_.customProperties = {};
    MergeProperties(room_.customProperties, options.customRoomProperties);
    room_.lobbyKeys = options.customRoomPropertiesForLobby;
    room_.masterClientActor = kOfflineActor;
    local_.actorNumber = kOfflineActor;
    local_.playerNumber = 0;
    // Merged before local_ is copied into the player list, so that both copies start out with the
    // same properties.
    MergeProperties(local_.customProperties, pendingLocalProperties_);
    pendingLocalProperties_.clear();
    room_.players[kOfflineActor] = local_;
    state_ = ClientState::InRoom;
    // Posted ahead of OnJoinedRoom, the same order in which a server's JoinedRoom reports the two.
    if (created) Post([this] { if (listener_) listener_->OnCreatedRoom(); });
    Post([this] { if (listener_) listener_->OnJoinedRoom(); });
}

bool RoomClient::LeaveRoom(bool becomeInactive) {
    if (!InRoom()) {
        Log("LeaveRoom refused: not in a room");
        return false;
    }
    // The room is emptied at once in both modes. Offline, OnLeftRoom and OnConnectedToMaster run
    // in the same Poll; online, the second waits for the server's LeftRoom.
    ClearRoom();
    Post([this] { if (listener_) listener_->OnLeftRoom(); });
    if (offline_) {
        state_ = ClientState::ConnectedToMaster;
        Post([this] { if (listener_) listener_->OnConnectedToMaster(); });
        return true;
    }
    state_ = ClientState::Leaving;
    SendToServer(msg::LeaveRoom{becomeInactive});
    return true;
}

bool RoomClient::SetRoomOpen(bool open) { return SetRoomFlags(open, room_.isVisible); }

bool RoomClient::SetRoomVisible(bool visible) { return SetRoomFlags(room_.isOpen, visible); }

// The message carries both flags, so the caller passes the current value of the one it leaves
// alone. In an open, visible room, SetRoomOpen(false) sends {false, true}, and
// SetRoomVisible(false) right after it sends {false, false}.
bool RoomClient::SetRoomFlags(bool open, bool visible) {
    if (!InRoom() || !IsMasterClient()) {
        Log("Room open/visible change refused: only the master client in a room may change it");
        return false;
    }
    // Kept at once, so that a second change right after builds on the first.
    room_.isOpen = open;
    room_.isVisible = visible;
    return offline_ || SendToServer(msg::SetRoomFlags{open, visible});
}

bool RoomClient::SetRoomScene(const std::string& sceneName) {
    if (!InRoom() || !IsMasterClient()) return false;
    // Stored without a callback here; online, OnSceneChangeRequested follows from a SceneChanged
    // message.
    room_.sceneName = sceneName;
    if (offline_) return true;
    msg::LoadScene request{sceneName};
    return CheckSendable(request, "LoadLevel") && SendToServer(request);
}

// Forgets the room but keeps the local player's name and custom properties, which carry over to
// the next room.
void RoomClient::ClearRoom() {
    room_ = Room{};
    objects_.clear();
    nextViewIndex_ = 1;
    // -1 stands for no room. It also differs from the 0 that a fresh Room has as
    // masterClientActor, so an empty room does not make this client its master.
    local_.actorNumber = -1;
    local_.playerNumber = -1;
}

// ---- room state -------------------------------------------------------------------------

bool RoomClient::IsMasterClient() const {
    return InRoom() && room_.masterClientActor == local_.actorNumber;
}

const Player* RoomClient::MasterClient() const {
    return InRoom() ? room_.GetPlayer(room_.masterClientActor) : nullptr;
}

// The pointer leads into room_.players, a map whose entries stay put: it holds until that player
// leaves or the room is cleared, so it should not be kept across a Poll.
const Player* RoomClient::GetPlayer(std::int32_t actor) const { return InRoom() ? room_.GetPlayer(actor) : nullptr; }

Player* RoomClient::MutablePlayer(std::int32_t actor) {
    auto it = room_.players.find(actor);
    return it == room_.players.end() ? nullptr : &it->second;
}

// Ordered by actor number, since the map is. The pointers follow the same lifetime as those from
// GetPlayer.
std::vector<const Player*> RoomClient::PlayerList() const {
    std::vector<const Player*> out;
    if (!InRoom()) return out;
    for (const auto& [actor, p] : room_.players) out.push_back(&p);
    return out;
}

std::vector<const Player*> RoomClient::PlayerListOthers() const {
    std::vector<const Player*> out;
    for (const Player* p : PlayerList())
        if (!p->isLocal) out.push_back(p);
    return out;
}

bool RoomClient::SetPlayerProperties(std::int32_t actor, const PropertyTable& properties) {
    // After ClearRoom the local actor number is -1, so a caller outside a room has to pass that
    // number.
    if (actor != local_.actorNumber) {
        Log("SetPlayerProperties refused: a client may set only its own player's properties");
        return false;
    }
    msg::SetPlayerProperties request{actor, properties};
    // Checked in all modes, before anything is stored, so a table that the codec rejects fails
    // here and not at the next join.
    if (!CheckSendable(request, "SetPlayerProperties")) return false;
    if (!InRoom()) {
        // Outside a room the change is stored twice: in local_, so that it can be read at once,
        // and in the pending table, which is sent and emptied on entering a room.
        MergeProperties(local_.customProperties, properties);
        MergeProperties(pendingLocalProperties_, properties);
        return true;
    }
    // Online nothing changes here yet: the new values are merged when the server's
    // PlayerPropertiesChanged is applied.
    if (!offline_) return SendToServer(request);

    MergeProperties(local_.customProperties, properties);
    room_.players[actor].customProperties = local_.customProperties;
    // The table is captured by value because the caller's may be gone by the next Poll; local_ is
    // read when the event runs.
    Post([this, properties] { if (listener_) listener_->OnPlayerPropertiesUpdate(local_, properties); });
    return true;
}

bool RoomClient::SetRoomProperties(const PropertyTable& properties) {
    if (!InRoom()) {
        Log("SetRoomProperties refused: not in a room");
        return false;
    }
    if (!IsMasterClient()) {
        // A player who is not the master may change other keys, but one listed key refuses the
        // whole table. With "map" as a lobby key, {map, time} is refused and {time} alone goes
        // through.
        for (const std::string& key : room_.lobbyKeys) {
            if (properties.count(key)) {
                Log("SetRoomProperties refused: only the master client changes \"" + key +
                    "\", which matchmaking goes by");
                return false;
            }
        }
    }
    msg::SetRoomProperties request{properties};
    if (!CheckSendable(request, "SetRoomProperties")) return false;
    // As with player properties, the local copy waits for the server's message.
    if (!offline_) return SendToServer(request);
    MergeProperties(room_.customProperties, properties);
    Post([this, properties] { if (listener_) listener_->OnRoomPropertiesUpdate(properties); });
    return true;
}

bool RoomClient::SetScore(std::int32_t actor, std::int32_t score) {
    // The score is an ordinary player property, so the rule of SetPlayerProperties holds: a score
    // for another actor is refused.
    return SetPlayerProperties(actor, {{kScoreKey, Value(score)}});
}

bool RoomClient::AddScore(std::int32_t actor, std::int32_t delta) {
    // The own player is read from local_, which also works outside a room, where GetPlayer returns
    // null.
    const Player* p = actor == local_.actorNumber ? &local_ : GetPlayer(actor);
    if (!p) return false;
    // The sum is sent, not the difference: with a score of 5 and a delta of -2, the property is
    // set to 3.
    return SetScore(actor, GetScore(*p) + delta);
}

std::int32_t RoomClient::GetScore(const Player& player) {
    auto it = player.customProperties.find(kScoreKey);
    if (it == player.customProperties.end()) return 0;
    // A property of another type yields null and counts as 0, just like a missing one.
    const std::int32_t* score = it->second.get<std::int32_t>();
    return score ? *score : 0;
}

// Time on the room's clock. With a local time of 12, an offset of 100 and a clockBase of 90 it
// gives 22. Until there is an estimate, and offline without a clock of its own, plain local time
// is returned.
double RoomClient::ServerTime() const {
    if (offline_ && offlineClock_) return offlineClock_();
    if (offline_ || !clock_.hasEstimate()) return LocalTime();
    return LocalTime() + clock_.offset() - room_.clockBase;
}

// ---- networked objects --------------------------------------------------------------------

std::optional<ObjectInfo> RoomClient::Instantiate(const std::string& templateName, const Vec3& position,
                                                  const Quat& rotation, std::uint8_t group) {
    if (!InRoom()) {
        Log("Instantiate of \"" + templateName + "\" refused: not in a room");
        return std::nullopt;
    }
    // Each actor owns a block of view ids, so clients can number objects without asking the
    // server. With blocks of, say, 1000, actor 2 gets 2001, 2002 and so on. 64-bit arithmetic lets
    // the range check below see a product too large for 32 bits.
    const auto block = static_cast<std::int64_t>(Limits::kMaxViewsPerActor);
    ObjectInfo object;
    // Repeats while the number is taken. ClearRoom restarts the index at 1, and the server may
    // since have announced objects with ids from this block.
    do {
        const std::int64_t id = local_.actorNumber * block + nextViewIndex_;
        // An index equal to the block size would already be the next actor's id 0, so the last
        // usable index is one less.
        if (nextViewIndex_ >= block || id > std::numeric_limits<std::int32_t>::max()) {
            Log("Instantiate refused: this player has used up its view ids");
            return std::nullopt;
        }
        ++nextViewIndex_;
        object.viewId = static_cast<std::int32_t>(id);
    } while (objects_.count(object.viewId));
    object.ownerActor = local_.actorNumber;
    object.creatorActor = local_.actorNumber;
    object.templateName = templateName;
    object.position = position;
    object.rotation = rotation;
    object.group = group;

    msg::InstantiateRequest request{object};
    if (!CheckSendable(request, "Instantiate")) return std::nullopt;
    if (!offline_ && !SendToServer(request)) return std::nullopt;
    // Recorded only after the request was sent, so a refusal leaves no object behind.
    // OnObjectSpawned is not called; the caller gets the object as the return value.
    objects_[object.viewId] = object;
    return object;
}

bool RoomClient::Destroy(std::int32_t viewId) {
    auto it = objects_.find(viewId);
    if (it == objects_.end()) {
        Log("Destroy refused: no networked object " + std::to_string(viewId));
        return false;
    }
    // Ownership decides, not who created the object: after OwnerChanged the right to destroy it
    // passes to the new owner.
    if (it->second.ownerActor != local_.actorNumber) {
        Log("Destroy refused: object " + std::to_string(viewId) + " belongs to player #" +
            std::to_string(it->second.ownerActor));
        return false;
    }
    // Removed at once and without a callback. If the server also reports the destruction, Apply
    // for ObjectDestroyed finds nothing and stays silent.
    objects_.erase(it);
    if (!offline_) SendToServer(msg::DestroyRequest{viewId});
    return true;
}

const ObjectInfo* RoomClient::Object(std::int32_t viewId) const {
    auto it = objects_.find(viewId);
    return it == objects_.end() ? nullptr : &it->second;
}

bool RoomClient::IsMine(std::int32_t viewId) const {
    const ObjectInfo* o = Object(viewId);
    return o && o->ownerActor == local_.actorNumber;
}

// Hands the listener the same RpcEvent it would get from the server, with the local player as
// sender.
void RoomClient::RunLocally(const msg::RpcRequest& call) {
    if (listener_) listener_->OnRpc(msg::RpcEvent{call.viewId, call.method, local_.actorNumber, call.timestamp, call.args});
}

bool RoomClient::Rpc(std::int32_t viewId, const std::string& method, RpcTarget target,
                     const std::vector<Value>& args) {
    if (!InRoom() || !Object(viewId)) {
        Log("RPC \"" + method + "\" refused: no networked object " + std::to_string(viewId) + " in the room");
        return false;
    }
    msg::RpcRequest request{viewId, method, target, ServerTime(), args};
    // Done before the call runs here, so one that cannot be encoded does not run on this client
    // alone.
    if (!CheckSendable(request, "RPC")) return false;

    // These calls run immediately, inside Rpc, before it returns. AllViaServer is not among them:
    // online it waits for the server's RpcEvent.
    const bool runHereNow = target == RpcTarget::All || (target == RpcTarget::MasterClient && IsMasterClient());
    if (runHereNow) RunLocally(request);
    if (offline_) {
        // Calls through the server run on the next poll, in the order they were made.
        if (target == RpcTarget::AllViaServer)
            Post([this, request] { if (Object(request.viewId)) RunLocally(request); });
        return true;
    }
    // The only receiver was this client, and the call has already run above.
    if (target == RpcTarget::MasterClient && IsMasterClient()) return true;
    return SendToServer(request);
}

bool RoomClient::SendViewState(std::int32_t viewId, const std::vector<Value>& values) {
    if (!IsMine(viewId)) return false;
    if (offline_) return true;
    msg::ViewStateRequest request{viewId, ServerTime(), values};
    // Sent unreliably on the state channel: a lost state is not sent again, and ENet discards one
    // that arrives after a newer one.
    return CheckSendable(request, "view state") && SendToServer(request, false);
}

// ---- sending ------------------------------------------------------------------------------

bool RoomClient::CheckSendable(const Message& message, const char* what) {
    // The server drops what it cannot decode and counts it against us, so check here,
    // with the same decoder, and say what is wrong instead.
    MessageCodec::EncodeInto(message, scratch_);
    // Tested before decoding, so an oversized message is reported by its size.
    if (scratch_.size() > Limits::kMaxClientPacket) {
        Log(std::string(what) + " refused: message too large (" + std::to_string(scratch_.size()) + " bytes)");
        return false;
    }
    DecodeResult check = MessageCodec::Decode(scratch_);
    if (!check.message) {
        Log(std::string(what) + " refused: " + check.error);
        return false;
    }
    return true;
}

bool RoomClient::SendToServer(const Message& message, bool reliable) {
    // Until ENet has finished connecting, messages are refused and not kept for later; callers see
    // false.
    if (!peer_ || peer_->state != ENET_PEER_STATE_CONNECTED) return false;
    // Encoded again even after CheckSendable, because scratch_ is shared: a callback run in
    // between, as in Rpc, may have sent something else through it.
    MessageCodec::EncodeInto(message, scratch_);
    ENetPacket* packet =
        enet_packet_create(scratch_.data(), scratch_.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return false;
    if (enet_peer_send(peer_, reliable ? kReliableChannel : kStateChannel, packet) != 0) {
        // ENet takes over the packet only when the send succeeds; after a failure it is still ours
        // to free.
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

// ---- polling ------------------------------------------------------------------------------

void RoomClient::Poll() {
    // The order matters: the hop is serviced before the inbox is drained, so a finished or failed
    // hop is applied in this same Poll unless the inbox is paused.
    DrainLocalEvents();
    ServiceNetwork();
    ServiceHop();
    DrainInbox();
    SyncClockIfDue();
    // Sends what the callbacks above have queued without waiting for the next Poll. host_ is
    // tested again because one of them may have closed the connection.
    if (host_) enet_host_flush(host_);
}

void RoomClient::DrainLocalEvents() {
    // Events posted while these run wait for the next poll, as they would from a server.
    std::deque<std::function<void()>> events;
    // The swap also protects the loop: an event that posts another one would otherwise grow the
    // deque under its iterators.
    events.swap(localEvents_);
    for (auto& event : events) event();
}

// Adds ENet's counters to the running totals and sets them to zero. They are only 32 bits wide and
// would wrap around in a long session.
void RoomClient::CountTraffic() {
    if (!host_) return;
    bytesSent_ += host_->totalSentData;
    bytesReceived_ += host_->totalReceivedData;
    host_->totalSentData = 0;
    host_->totalReceivedData = 0;
}

void RoomClient::ServiceNetwork() {
    if (!host_) return;
    CountTraffic();
    ENetEvent event;
    // A timeout of 0 keeps this from blocking. Messages are only collected here, so the connection
    // stays serviced even while paused_ holds back their effects. host_ was tested above, and the
    // loop ends when no event is left.
    while (host_ && enet_host_service(host_, &event, 0) > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // state_ stays Connecting: the server still has to accept the Hello and answer
                // with Welcome.
                SendToServer(msg::Hello{local_.nickName});
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                DecodeResult decoded =
                    MessageCodec::Decode(std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
                // The decoder reads straight from the packet's memory, so the packet is freed only
                // after decoding.
                enet_packet_destroy(event.packet);
                if (decoded.message)
                    inbox_.push_back({std::move(decoded.message), false});
                else
                    Log("dropped a malformed message from the server: " + decoded.error);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                if (const char* why = Describe(static_cast<CloseReason>(event.data)); *why)
                    Log(std::string("the server closed the connection: ") + why);
                // The closing goes through the inbox too, so messages that arrived before it, such
                // as a refusal giving the cause, are applied first.
                inbox_.push_back({std::nullopt, true});
                // ENet has already reset this peer; with the pointer cleared, CloseConnection will
                // not disconnect it a second time.
                peer_ = nullptr;
                return;
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
}

void RoomClient::DrainInbox() {
    // Both conditions are tested for each message, because a callback may pause the client or
    // disconnect it; after a pause the rest waits in order.
    while (!paused_ && !inbox_.empty()) {
        // Taken out of the queue before it is applied, since a handler that disconnects empties
        // inbox_.
        Incoming in = std::move(inbox_.front());
        inbox_.pop_front();
        if (in.connectionClosed) {
            OnConnectionClosed();
            return;
        }
        std::visit([this](const auto& m) { Apply(m); }, *in.message);
    }
}

void RoomClient::OnConnectionClosed() {
    // Decided before the cleanup changes state_. The version refusal is tested first, because it
    // too arrives while still Connecting and would otherwise be reported as ConnectFailed.
    DisconnectCause cause = versionRefused_              ? DisconnectCause::VersionMismatch
                            : state_ == ClientState::Connecting ? DisconnectCause::ConnectFailed
                                                                : DisconnectCause::ConnectionLost;
    CloseConnection();
    ClearRoom();
    inLobby_ = false;
    roomList_.clear();
    state_ = ClientState::Disconnected;
    Log(std::string("disconnected from ") + connectedTo_.ToString() + ": " + ToString(cause));
    if (listener_) listener_->OnDisconnected(cause);
}

void RoomClient::SyncClockIfDue() {
    if (!peer_ || state_ == ClientState::Connecting || state_ == ClientState::Disconnected) return;
    const double now = LocalTime();
    if (now < nextClockSync_) return;
    // The server returns this local time in its TimeReply, so the clock gets the send time, the
    // arrival time and the server's time without a table of open requests.
    SendToServer(msg::TimeRequest{now});
    // With 8 quick syncs, the first eight pings are each followed by a 0.05 s wait; from the ninth
    // on, about 0.4 s after the first, the wait is 2 s. Due times are tested once per Poll, so
    // slow frames stretch this.
    nextClockSync_ = now + (quickSyncsLeft_-- > 0 ? kQuickSyncInterval : kClockSyncInterval);
}

// ---- what the server tells us -------------------------------------------------------------

template <class M>
void RoomClient::Apply(const M&) {
    // Taken for message types without an Apply overload of their own; an exact non-template
    // overload wins over this one.
    Log("ignored a client message sent by the server");
}

void RoomClient::Apply(const msg::Welcome& m) {
    if (state_ != ClientState::Connecting) return;
    // Gives ServerTime a first estimate before the listener hears of the connection; the pings
    // then add samples.
    clock_.Seed(LocalTime(), m.serverTime);
    quickSyncsLeft_ = kQuickSyncs;
    // Makes the first ping due in this same Poll, as SyncClockIfDue runs after the inbox.
    nextClockSync_ = 0;
    state_ = ClientState::ConnectedToMaster;
    if (listener_) listener_->OnConnectedToMaster();
}

void RoomClient::Apply(const msg::TimeReply& m) { clock_.AddSample(m.clientTime, LocalTime(), m.serverTime); }

void RoomClient::Apply(const msg::JoinedRoom& m) {
    // Drops an answer the client is no longer waiting for, such as one that arrives after a
    // failure has already ended the join.
    if (state_ != ClientState::Joining) return;
    ClearRoom();
    room_.name = m.name;
    room_.maxPlayers = m.maxPlayers;
    room_.isOpen = m.isOpen;
    room_.isVisible = m.isVisible;
    room_.customProperties = m.properties;
    room_.lobbyKeys = m.lobbyKeys;
    room_.sceneName = m.sceneName;
    room_.masterClientActor = m.masterActor;
    room_.clockBase = m.clockBase;
    for (const PlayerInfo& info : m.players) {
        Player p{info.actorNumber, info.nickName, info.playerNumber, info.properties, info.actorNumber == m.localActor};
        if (p.isLocal) {
            local_.actorNumber = p.actorNumber;
            local_.playerNumber = p.playerNumber;
            // The locally set name wins over the server's copy for the own player.
            p.nickName = local_.nickName;
        }
        room_.players[p.actorNumber] = p;
    }
    // Properties set before the join are ours at once; the room learns them now (and the
    // server's echo reports them to everybody).
    Player& me = room_.players[local_.actorNumber];
    // Merged over what the server sent, so pending values win for the same key, and both local
    // copies then agree.
    MergeProperties(me.customProperties, pendingLocalProperties_);
    local_.customProperties = me.customProperties;
    state_ = ClientState::InRoom;
    if (!pendingLocalProperties_.empty()) {
        SendToServer(msg::SetPlayerProperties{local_.actorNumber, pendingLocalProperties_});
        pendingLocalProperties_.clear();
    }
    if (listener_ && m.createdByYou) listener_->OnCreatedRoom();
    if (listener_) listener_->OnJoinedRoom();
    // InRoom is asked again because a callback just above may have left the room.
    if (listener_ && syncScene_ && !room_.sceneName.empty() && InRoom())
        listener_->OnSceneChangeRequested(room_.sceneName);
}

void RoomClient::Apply(const msg::OperationFailed& m) {
    auto backToMaster = [this] {
        // Done before the listener is told, so that it can make a new request from inside the
        // callback, for example CreateRoom after OnJoinRandomFailed.
        if (state_ == ClientState::Joining) state_ = ClientState::ConnectedToMaster;
    };
    switch (m.operation) {
        case Operation::JoinRandom:
            backToMaster();
            if (listener_) listener_->OnJoinRandomFailed(m.code, m.message);
            return;
        case Operation::CreateRoom:
            backToMaster();
            if (listener_) listener_->OnCreateRoomFailed(m.code, m.message);
            return;
        case Operation::JoinRoom:
            backToMaster();
            if (listener_) listener_->OnJoinRoomFailed(m.code, m.message);
            return;
        case Operation::Hello:
            // Remembered for OnConnectionClosed, which turns it into the VersionMismatch cause
            // when the connection ends.
            versionRefused_ = m.code == ErrorCode::kVersionMismatch;
            break;
        case Operation::Lobby:
            inLobby_ = false;
            break;
        default: break;
    }
    Log("the server refused an operation: " + m.message);
    if (listener_) listener_->OnOperationRefused(m.operation, m.code, m.message);
}

void RoomClient::Apply(const msg::LeftRoom&) {
    if (state_ != ClientState::Leaving) return;
    state_ = ClientState::ConnectedToMaster;
    if (listener_) listener_->OnConnectedToMaster();
}

void RoomClient::Apply(const msg::PlayerJoined& m) {
    if (!InRoom()) return;
    Player& p = room_.players[m.player.actorNumber];
    p = Player{m.player.actorNumber, m.player.nickName, m.player.playerNumber, m.player.properties, false};
    if (listener_) listener_->OnPlayerEnteredRoom(p);
}

void RoomClient::Apply(const msg::PlayerLeft& m) {
    if (!InRoom()) return;
    auto it = room_.players.find(m.actorNumber);
    if (it == room_.players.end()) return;
    // Moved out before the erase, so the listener still gets the player's data while the player
    // list no longer contains them.
    Player gone = std::move(it->second);
    room_.players.erase(it);
    if (listener_) listener_->OnPlayerLeftRoom(gone);
}

void RoomClient::Apply(const msg::MasterChanged& m) {
    if (!InRoom()) return;
    // Stored even if that actor is not in the list, but the listener is told only when there is a
    // player to pass along.
    room_.masterClientActor = m.actorNumber;
    if (const Player* master = room_.GetPlayer(m.actorNumber); master && listener_)
        listener_->OnMasterClientSwitched(*master);
}

void RoomClient::Apply(const msg::PlayerPropertiesChanged& m) {
    if (!InRoom()) return;
    Player* p = MutablePlayer(m.actorNumber);
    if (!p) return;
    MergeProperties(p->customProperties, m.changed);
    // The room's entry and local_ are two copies of the same player and have to be kept equal.
    if (p->isLocal) local_.customProperties = p->customProperties;
    if (listener_) listener_->OnPlayerPropertiesUpdate(*p, m.changed);
}

void RoomClient::Apply(const msg::RoomPropertiesChanged& m) {
    if (!InRoom()) return;
    MergeProperties(room_.customProperties, m.changed);
    if (listener_) listener_->OnRoomPropertiesUpdate(m.changed);
}

void RoomClient::Apply(const msg::RoomFlagsChanged& m) {
    if (!InRoom()) return;
    room_.isOpen = m.isOpen;
    room_.isVisible = m.isVisible;
}

void RoomClient::Apply(const msg::SceneChanged& m) {
    if (!InRoom()) return;
    // Remembered even with scene syncing off; only the request to change the scene depends on
    // syncScene_.
    room_.sceneName = m.sceneName;
    if (listener_ && syncScene_) listener_->OnSceneChangeRequested(m.sceneName);
}

void RoomClient::Apply(const msg::RpcEvent& m) {
    if (InRoom() && listener_) listener_->OnRpc(m);
}

void RoomClient::Apply(const msg::ObjectSpawned& m) {
    if (!InRoom()) return;
    objects_[m.object.viewId] = m.object;
    if (listener_) listener_->OnObjectSpawned(m.object);
}

void RoomClient::Apply(const msg::ObjectDestroyed& m) {
    // An id not in the list ends here, which includes objects this client destroyed itself.
    if (!InRoom() || !objects_.erase(m.viewId)) return;
    if (listener_) listener_->OnObjectDestroyed(m.viewId);
}

void RoomClient::Apply(const msg::OwnerChanged& m) {
    if (!InRoom()) return;
    auto it = objects_.find(m.viewId);
    if (it == objects_.end()) return;
    it->second.ownerActor = m.ownerActor;
    if (listener_) listener_->OnOwnerChanged(m.viewId, m.ownerActor);
}

void RoomClient::Apply(const msg::ViewStateEvent& m) {
    if (InRoom() && listener_) listener_->OnViewState(m);
}

void RoomClient::Apply(const msg::NickNameChanged& m) {
    Player* p = InRoom() ? MutablePlayer(m.actorNumber) : nullptr;
    // The own name is skipped because SetNickName has already stored it.
    if (!p || p->isLocal) return;
    p->nickName = m.nickName;
    if (listener_) listener_->OnPlayerNickNameChanged(*p);
}

// ---- sent to another server of the cluster -----------------------------------------------------

void RoomClient::Apply(const msg::Redirect& m) {
    // The connection to the current server stays open during a hop, so the client can remain there
    // if the hop fails. A second redirect from it meanwhile is ignored.
    if (state_ != ClientState::Joining || hop_) return;
    // Holds what the game asked for. It stays the same through further redirects, so that FailHop
    // reports the right operation.
    hopOperation_ = m.operation;
    hops_ = 0;
    StartHop(m);
}

void RoomClient::StartHop(const msg::Redirect& to) {
    if (++hops_ > kMaxHops) return FailHop("sent on too many times", 0);
    // The port arrives in a wider type, so its range is checked before the cast to 16 bits below.
    if (to.host.empty() || to.port <= 0 || to.port > 65535) return FailHop("sent to a bad address", 0);
    // A redirected random join becomes a join by name, since the room is already chosen. The
    // ticket goes along in the request; a creation keeps its stored options and takes only name
    // and ticket from the redirect.
    Message request = msg::JoinRoom{to.room, to.ticket};
    if (to.operation == Operation::CreateRoom) {
        msg::CreateRoom create = lastCreate_;
        create.name = to.room;
        create.ticket = to.ticket;
        request = create;
    }
    const Endpoint target{to.host, static_cast<std::uint16_t>(to.port)};
    hop_ = std::make_unique<ServerHop>();
    if (!hop_->Open(target, localAddress_, local_.nickName, std::move(request), LocalTime(), kHopPatienceSeconds))
        return FailHop("cannot connect to " + target.ToString(), 0);
    Log("room "" + to.room + "" is on " + target.ToString() + ": going there");
}

void RoomClient::ServiceHop() {
    if (!hop_) return;
    // A copy of the result is kept here, because StartHop and FailHop replace or delete hop_ while
    // it is handled.
    ServerHop::Outcome out = hop_->Service(LocalTime());
    switch (out.kind) {
        case ServerHop::Outcome::Kind::Pending: return;
        case ServerHop::Outcome::Kind::Failed: return FailHop(out.why, out.code);
        case ServerHop::Outcome::Kind::Redirected: return StartHop(out.redirect);
        case ServerHop::Outcome::Kind::Joined:
            // The messages are queued after the switch, behind what the old server had sent.
            // state_ is still Joining, so the JoinedRoom among them is accepted.
            SwitchToHop();
            for (Message& m : out.messages) inbox_.push_back({std::move(m), false});
            return;
    }
}

void RoomClient::SwitchToHop() {
    // What the old server sent before is still applied in order; nothing more comes from it.
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    if (host_) {
        enet_host_flush(host_);
        CountTraffic();
        enet_host_destroy(host_);
    }
    // The address is read, and the host and peer are taken over, while hop_ still exists; it is
    // deleted at the end, after its clock readings are used.
    connectedTo_ = hop_->to();
    std::tie(host_, peer_) = hop_->Release();
    // Another server, another clock.
    clock_.Reset();
    // Both times were noted together when the new server's welcome arrived, so the offset is right
    // even though some time has passed since.
    clock_.Seed(hop_->welcomeLocalTime(), hop_->welcomeServerTime());
    quickSyncsLeft_ = kQuickSyncs;
    nextClockSync_ = 0;
    hop_.reset();
}

void RoomClient::FailHop(const std::string& why, std::int16_t code) {
    hop_.reset();
    Log("could not reach the room's server: " + why);
    // 0 means the hop itself failed and no server gave a code, so one fitting the request is
    // chosen: a random join reports that no match was found, a join that the room does not exist,
    // a creation that the server is full.
    if (code == 0)
        code = hopOperation_ == Operation::JoinRandom ? ErrorCode::kNoRandomMatchFound
               : hopOperation_ == Operation::JoinRoom ? ErrorCode::kGameDoesNotExist
                                                      : ErrorCode::kServerFull;
    // Reported as the failure of what the game asked; the client stays on its server.
    inbox_.push_back({msg::OperationFailed{hopOperation_, code, why}, false});
}

void RoomClient::Apply(const msg::RoomList& m) {
    if (!inLobby_) return;  // a list sent before we left the lobby
    // Each message replaces the whole list; nothing is merged with the previous one.
    roomList_ = m.rooms;
    if (listener_) listener_->OnRoomListUpdate(roomList_);
}

}  // namespace rooms
