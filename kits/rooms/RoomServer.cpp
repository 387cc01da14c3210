#include "kits/rooms/RoomServer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "kits/rooms/EnetLibrary.h"
#include "kits/rooms/Limits.h"
#include "kits/rooms/MessageCodec.h"

namespace rooms {

namespace {

constexpr double kMaxTimestampSkew = 2.0;  // seconds a sender's clock may claim off ours
constexpr int kEventsPerService = 20000;   // keeps one call from running unbounded

std::uint32_t PeerIdOf(ENetPeer* peer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(peer->data));
}

std::string Describe(const RoomMember& m) {
    return "\"" + m.info.nickName + "\" (#" + std::to_string(m.info.actorNumber) + ")";
}

}  // namespace

RoomServer::RoomServer(RoomServerConfig config) : config_(std::move(config)), epoch_(std::chrono::steady_clock::now()) {}

RoomServer::~RoomServer() { Stop(); }

bool RoomServer::Start() {
    if (host_) return true;
    if (!EnetLibrary::Initialize()) {
        Log("cannot initialise ENet");
        return false;
    }
    ENetAddress address;
    if (!EnetLibrary::Resolve(config_.host, config_.port, address)) {
        Log("cannot resolve listen address " + config_.host);
        return false;
    }
    host_ = enet_host_create(&address, config_.maxPeers, kChannelCount, 0, 0);
    if (!host_) {
        Log("cannot listen on " + config_.host + ":" + std::to_string(config_.port));
        return false;
    }
    // ENet's defaults (32 MiB packets, 32 MiB waiting data per peer) would let one client
    // make the server buffer a lot; the game's messages are small.
    host_->maximumPacketSize = Limits::kMaxClientPacket;
    host_->maximumWaitingData = Limits::kMaxServerWaitingData;
    epoch_ = std::chrono::steady_clock::now();
    return true;
}

void RoomServer::Stop() {
    if (!host_) return;
    for (auto& [id, s] : peers_) enet_peer_disconnect_now(s.peer, 0);
    peers_.clear();
    rooms_.clear();
    roomsByAge_.clear();
    roomCount_ = playerCount_ = connectionCount_ = 0;
    enet_host_destroy(host_);
    host_ = nullptr;
}

std::uint16_t RoomServer::port() const { return host_ ? host_->address.port : config_.port; }

double RoomServer::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

RoomServerStats RoomServer::stats() const {
    RoomServerStats s;
    s.rooms = roomCount_;
    s.players = playerCount_;
    s.connections = connectionCount_;
    s.messagesIn = messagesIn_;
    s.messagesOut = messagesOut_;
    s.malformed = malformed_;
    s.throttled = throttled_;
    s.refused = refused_;
    s.disconnectedForAbuse = abusers_;
    return s;
}

void RoomServer::Service(int timeoutMs) {
    if (!host_) return;
    ENetEvent event;
    int result = enet_host_service(host_, &event, static_cast<enet_uint32>(std::max(0, timeoutMs)));
    for (int handled = 0; result > 0; ++handled) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
            case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer); break;
            case ENET_EVENT_TYPE_RECEIVE:
                OnReceive(event.peer, *event.packet);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE: break;
        }
        // An event taken from ENet must be handled, so stop before taking the next one.
        if (handled + 1 >= kEventsPerService) break;
        result = enet_host_service(host_, &event, 0);
    }
    DropSilentConnections();
    SendRoomListIfChanged();
    enet_host_flush(host_);
}

void RoomServer::DropSilentConnections() {
    // A connection that never says hello would hold a peer slot for as long as ENet keeps
    // it alive; once a second, let go of those past the deadline.
    double now = Now();
    if (now < nextHousekeeping_) return;
    nextHousekeeping_ = now + std::min(1.0, config_.helloDeadlineSeconds / 2);
    for (auto& [id, s] : peers_) {
        if (!s.greeted && !s.dropping && now - s.connectedAt > config_.helloDeadlineSeconds) {
            s.dropping = true;
            enet_peer_disconnect_later(s.peer, 0);
        }
    }
}

void RoomServer::OnConnect(ENetPeer* peer) {
    std::uint32_t id = nextPeerId_++;
    if (nextPeerId_ == 0) nextPeerId_ = 1;
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    // ENet drops unreliable packets when round trips jitter; truck state is small and the
    // newest wins anyway, so keep the throttle open in both directions.
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
    enet_peer_timeout(peer, kEnetTimeoutLimit, kEnetTimeoutMinimumMs, kEnetTimeoutMaximumMs);
    Peer s{id, peer, false, {}, {}, 0,
              RateLimiter(config_.messagesPerSecond, config_.messageBurst),
              RateLimiter(config_.bytesPerSecond, config_.byteBurst), 0, Now(), false};
    peers_.emplace(id, std::move(s));
    ++connectionCount_;
}

void RoomServer::OnDisconnect(ENetPeer* peer) {
    Peer* s = PeerOf(peer);
    peer->data = nullptr;
    if (!s) return;
    lobby_.erase(s->id);
    LeaveCurrentRoom(*s, false, false);
    peers_.erase(s->id);
    --connectionCount_;
}

RoomServer::Peer* RoomServer::PeerOf(ENetPeer* peer) {
    auto it = peers_.find(PeerIdOf(peer));
    return it == peers_.end() ? nullptr : &it->second;
}

ServerRoom* RoomServer::RoomOf(const Peer& s) {
    if (s.roomName.empty()) return nullptr;
    auto it = rooms_.find(s.roomName);
    return it == rooms_.end() ? nullptr : it->second.get();
}

void RoomServer::OnReceive(ENetPeer* peer, const ENetPacket& packet) {
    Peer* s = PeerOf(peer);
    if (!s) return;
    ++messagesIn_;
    double now = Now();
    // Both buckets are charged only when both have room, so a throttled burst of big
    // packets does not also eat the message allowance.
    if (!s->messages.Allow(now) || !s->bytes.Allow(now, static_cast<double>(packet.dataLength))) {
        ++throttled_;
        return;
    }
    DecodeResult decoded = MessageCodec::Decode(std::span<const std::uint8_t>(packet.data, packet.dataLength));
    if (!decoded.message) {
        if (decoded.error == "protocol version mismatch") {
            Refuse(*s, Operation::Hello, ErrorCode::kVersionMismatch, "protocol version mismatch");
            enet_peer_disconnect_later(peer, 0);
            return;
        }
        CountMalformed(*s, decoded.error);
        return;
    }
    if (!IsClientMessage(*decoded.message)) {
        CountMalformed(*s, "server message from a client");
        return;
    }
    if (!s->greeted && !std::holds_alternative<msg::Hello>(*decoded.message)) {
        CountMalformed(*s, "message before hello");
        return;
    }
    Dispatch(*s, *decoded.message);
}

void RoomServer::CountMalformed(Peer& s, const std::string& why) {
    ++malformed_;
    if (++s.malformed == config_.malformedLimit) {
        ++abusers_;
        Log("disconnecting connection " + std::to_string(s.id) + " after " + std::to_string(s.malformed) +
            " malformed messages (last: " + why + ")");
        enet_peer_disconnect_later(s.peer, 0);
    }
}

void RoomServer::Dispatch(Peer& s, const Message& message) {
    std::visit([&](const auto& m) { Handle(s, m); }, message);
}

template <class M>
void RoomServer::Handle(Peer& s, const M&) {
    CountMalformed(s, "server message from a client");
}

void RoomServer::Refuse(Peer& s, Operation op, std::int16_t code, const std::string& why) {
    ++refused_;
    Send(s, msg::OperationFailed{op, code, why});
}

bool RoomServer::InRoomOrRefuse(Peer& s, Operation op) {
    if (RoomOf(s)) return true;
    Refuse(s, op, ErrorCode::kInvalidOperation, "not in a room");
    return false;
}

double RoomServer::ClampTimestamp(double claimed) const {
    double now = Now();
    return std::fabs(claimed - now) <= kMaxTimestampSkew ? claimed : now;
}

// ---- connection -------------------------------------------------------------------------

void RoomServer::Handle(Peer& s, const msg::Hello& m) {
    if (s.greeted) {
        CountMalformed(s, "second hello");
        return;
    }
    s.greeted = true;
    s.nickName = m.nickName;
    Send(s, msg::Welcome{Now()});
}

void RoomServer::Handle(Peer& s, const msg::SetNickName& m) {
    s.nickName = m.nickName;
    if (ServerRoom* room = RoomOf(s)) {
        if (RoomMember* member = room->Member(s.actor)) member->info.nickName = m.nickName;
    }
}

void RoomServer::Handle(Peer& s, const msg::TimeRequest& m) {
    Send(s, msg::TimeReply{m.clientTime, Now()});
}

// ---- matchmaking ------------------------------------------------------------------------

void RoomServer::Handle(Peer& s, const msg::JoinRandom& m) {
    if (RoomOf(s)) {
        Refuse(s, Operation::JoinRandom, ErrorCode::kInvalidOperation, "already in a room");
        return;
    }
    for (auto& [order, room] : roomsByAge_) {
        if (room->MatchesRandomJoin(m.expected, m.maxPlayers)) {
            EnterRoom(s, *room, false);
            return;
        }
    }
    Send(s, msg::OperationFailed{Operation::JoinRandom, ErrorCode::kNoRandomMatchFound, "No match found"});
}

void RoomServer::Handle(Peer& s, const msg::CreateRoom& m) {
    if (RoomOf(s)) {
        Refuse(s, Operation::CreateRoom, ErrorCode::kInvalidOperation, "already in a room");
        return;
    }
    if (!ServerRoom::PropertiesFit({}, m.properties)) {
        Send(s, msg::OperationFailed{Operation::CreateRoom, ErrorCode::kInvalidOperation, "room properties too large"});
        return;
    }
    msg::CreateRoom options = m;
    if (options.name.empty()) options.name = "Room-" + std::to_string(nextRoomOrder_);
    if (rooms_.count(options.name)) {
        Send(s, msg::OperationFailed{Operation::CreateRoom, ErrorCode::kGameIdAlreadyExists,
                                     "A room with this name already exists."});
        return;
    }
    auto room = std::make_unique<ServerRoom>(options, nextRoomOrder_++);
    ServerRoom& ref = *room;
    roomsByAge_[ref.creationOrder()] = &ref;
    rooms_.emplace(ref.name(), std::move(room));
    ++roomCount_;
    roomListChanged_ = true;
    Log("room \"" + ref.name() + "\" created by \"" + s.nickName + "\" " + ToString(ref.properties()));
    EnterRoom(s, ref, true);
}

void RoomServer::Handle(Peer& s, const msg::JoinRoom& m) {
    if (RoomOf(s)) {
        Refuse(s, Operation::JoinRoom, ErrorCode::kInvalidOperation, "already in a room");
        return;
    }
    auto it = rooms_.find(m.name);
    if (it == rooms_.end()) {
        Send(s, msg::OperationFailed{Operation::JoinRoom, ErrorCode::kGameDoesNotExist, "Room does not exist."});
    } else if (!it->second->isOpen()) {
        Send(s, msg::OperationFailed{Operation::JoinRoom, ErrorCode::kGameClosed, "Room closed."});
    } else if (it->second->IsFull()) {
        Send(s, msg::OperationFailed{Operation::JoinRoom, ErrorCode::kGameFull, "Room full."});
    } else {
        EnterRoom(s, *it->second, false);
    }
}

void RoomServer::EnterRoom(Peer& s, ServerRoom& room, bool created) {
    lobby_.erase(s.id);  // a player in a room no longer follows the room list
    roomListChanged_ = true;
    const RoomMember& member = room.AddMember(s.id, s.nickName);
    s.roomName = room.name();
    s.actor = member.info.actorNumber;
    ++playerCount_;

    Send(s, room.Snapshot(s.actor, created));
    // Late joiners build the objects that already exist, in creation order.
    for (const auto& [viewId, object] : room.objects()) Send(s, msg::ObjectSpawned{object});
    SendToRoom(room, msg::PlayerJoined{member.info}, Audience::OthersThan, s.actor);
    Log("room \"" + room.name() + "\": " + Describe(member) + " joined (" + std::to_string(room.memberCount()) +
        "/" + std::to_string(room.maxPlayers()) + ")");
}

void RoomServer::Handle(Peer& s, const msg::LeaveRoom& m) {
    if (!InRoomOrRefuse(s, Operation::LeaveRoom)) return;
    LeaveCurrentRoom(s, m.becomeInactive, true);
}

void RoomServer::LeaveCurrentRoom(Peer& s, bool becameInactive, bool tellLeaver) {
    ServerRoom* room = RoomOf(s);
    if (!room) return;
    ServerRoom::Departure gone = room->RemoveMember(s.actor);
    roomListChanged_ = true;
    s.roomName.clear();
    s.actor = 0;
    --playerCount_;
    if (tellLeaver) Send(s, msg::LeftRoom{});

    Log("room \"" + room->name() + "\": " + Describe(gone.member) + " left (" + std::to_string(room->memberCount()) +
        "/" + std::to_string(room->maxPlayers()) + ")");
    if (room->IsEmpty()) {
        Log("room \"" + room->name() + "\" closed");
        roomListChanged_ = true;
        roomsByAge_.erase(room->creationOrder());
        rooms_.erase(room->name());
        --roomCount_;
        return;
    }
    SendToRoom(*room, msg::PlayerLeft{gone.member.info.actorNumber, becameInactive}, Audience::Everyone, 0);
    if (gone.newMaster != 0) {
        SendToRoom(*room, msg::MasterChanged{gone.newMaster}, Audience::Everyone, 0);
        Log("room \"" + room->name() + "\": master client is now #" + std::to_string(gone.newMaster));
    }
    for (std::int32_t viewId : gone.handedOver)
        SendToRoom(*room, msg::OwnerChanged{viewId, room->masterActor()}, Audience::Everyone, 0);
}

// ---- properties, flags, scene ------------------------------------------------------------

void RoomServer::Handle(Peer& s, const msg::SetPlayerProperties& m) {
    if (!InRoomOrRefuse(s, Operation::SetPlayerProperties)) return;
    ServerRoom& room = *RoomOf(s);
    if (m.actorNumber != s.actor) {
        Refuse(s, Operation::SetPlayerProperties, ErrorCode::kOperationNotAllowed,
               "a client may set only its own player properties");
        return;
    }
    if (m.properties.empty()) return;
    if (!room.MergePlayerProperties(s.actor, m.properties)) {
        Refuse(s, Operation::SetPlayerProperties, ErrorCode::kOperationNotAllowed, "too many player properties");
        return;
    }
    SendToRoom(room, msg::PlayerPropertiesChanged{s.actor, m.properties}, Audience::Everyone, 0);
}

void RoomServer::Handle(Peer& s, const msg::SetRoomProperties& m) {
    if (!InRoomOrRefuse(s, Operation::SetRoomProperties)) return;
    ServerRoom& room = *RoomOf(s);
    if (m.properties.empty()) return;
    if (!room.MergeRoomProperties(m.properties)) {
        Refuse(s, Operation::SetRoomProperties, ErrorCode::kOperationNotAllowed, "too many room properties");
        return;
    }
    SendToRoom(room, msg::RoomPropertiesChanged{s.actor, m.properties}, Audience::Everyone, 0);
    roomListChanged_ = true;  // a listed property may have changed
}

void RoomServer::Handle(Peer& s, const msg::SetRoomFlags& m) {
    if (!InRoomOrRefuse(s, Operation::SetRoomFlags)) return;
    ServerRoom& room = *RoomOf(s);
    if (room.masterActor() != s.actor) {
        Refuse(s, Operation::SetRoomFlags, ErrorCode::kOperationNotAllowed, "only the master client opens or closes");
        return;
    }
    room.SetFlags(m.isOpen, m.isVisible);
    roomListChanged_ = true;
    SendToRoom(room, msg::RoomFlagsChanged{m.isOpen, m.isVisible}, Audience::Everyone, 0);
    Log("room \"" + room.name() + "\": " + (m.isOpen ? "open" : "closed") + ", " + (m.isVisible ? "visible" : "hidden"));
}

void RoomServer::Handle(Peer& s, const msg::LoadScene& m) {
    if (!InRoomOrRefuse(s, Operation::LoadScene)) return;
    ServerRoom& room = *RoomOf(s);
    if (room.masterActor() != s.actor) {
        Refuse(s, Operation::LoadScene, ErrorCode::kOperationNotAllowed, "only the master client loads for the room");
        return;
    }
    room.SetScene(m.sceneName);
    SendToRoom(room, msg::SceneChanged{m.sceneName}, Audience::OthersThan, s.actor);
    Log("room \"" + room.name() + "\": loading scene \"" + m.sceneName + "\"");
}

// ---- networked objects and calls ----------------------------------------------------------

void RoomServer::Handle(Peer& s, const msg::RpcRequest& m) {
    if (!InRoomOrRefuse(s, Operation::Rpc)) return;
    ServerRoom& room = *RoomOf(s);
    if (!room.Object(m.viewId)) {
        ++refused_;  // a call for an object that is gone: dropped quietly, it happens in races
        return;
    }
    msg::RpcEvent event{m.viewId, m.method, s.actor, ClampTimestamp(m.timestamp), m.args};
    switch (m.target) {
        case RpcTarget::All:
        case RpcTarget::Others: SendToRoom(room, event, Audience::OthersThan, s.actor); break;
        case RpcTarget::AllViaServer: SendToRoom(room, event, Audience::Everyone, 0); break;
        case RpcTarget::MasterClient: SendToRoom(room, event, Audience::Only, room.masterActor()); break;
    }
}

void RoomServer::Handle(Peer& s, const msg::InstantiateRequest& m) {
    if (!InRoomOrRefuse(s, Operation::Instantiate)) return;
    ServerRoom& room = *RoomOf(s);
    ObjectInfo object = m.object;
    // View ids are handed out by the creator from its own block, so two clients never pick
    // the same one; a client may not use another's block.
    const auto block = static_cast<std::int64_t>(Limits::kMaxViewsPerActor);
    if (object.viewId <= 0 || object.viewId / block != s.actor || object.viewId % block == 0) {
        Refuse(s, Operation::Instantiate, ErrorCode::kOperationNotAllowed, "view id outside the sender's block");
        return;
    }
    object.ownerActor = s.actor;
    object.creatorActor = s.actor;
    if (!room.AddObject(object)) {
        Refuse(s, Operation::Instantiate, ErrorCode::kOperationNotAllowed, "view id taken or room full of objects");
        return;
    }
    SendToRoom(room, msg::ObjectSpawned{object}, Audience::OthersThan, s.actor);
}

void RoomServer::Handle(Peer& s, const msg::DestroyRequest& m) {
    if (!InRoomOrRefuse(s, Operation::Destroy)) return;
    ServerRoom& room = *RoomOf(s);
    const ObjectInfo* object = room.Object(m.viewId);
    if (!object) return;  // already gone
    if (object->ownerActor != s.actor) {
        Refuse(s, Operation::Destroy, ErrorCode::kOperationNotAllowed, "a client may destroy only its own objects");
        return;
    }
    room.RemoveObject(m.viewId);
    SendToRoom(room, msg::ObjectDestroyed{m.viewId}, Audience::OthersThan, s.actor);
}

void RoomServer::Handle(Peer& s, const msg::ViewStateRequest& m) {
    ServerRoom* room = RoomOf(s);
    if (!room) return;
    const ObjectInfo* object = room->Object(m.viewId);
    if (!object || object->ownerActor != s.actor) {
        ++refused_;  // only the owner streams an object's state
        return;
    }
    SendToRoom(*room, msg::ViewStateEvent{m.viewId, s.actor, ClampTimestamp(m.timestamp), m.values},
               Audience::OthersThan, s.actor, false);
}

// ---- the lobby's room list --------------------------------------------------------------------

void RoomServer::Handle(Peer& s, const msg::JoinLobby&) {
    if (RoomOf(s)) {
        Refuse(s, Operation::Lobby, ErrorCode::kInvalidOperation, "already in a room");
        return;
    }
    lobby_.insert(s.id);
    Send(s, BuildRoomList());
}

void RoomServer::Handle(Peer& s, const msg::LeaveLobby&) { lobby_.erase(s.id); }

msg::RoomList RoomServer::BuildRoomList() const {
    // The oldest visible rooms, as many as one message carries; only listed properties.
    msg::RoomList list;
    for (const auto& [order, room] : roomsByAge_) {
        if (list.rooms.size() >= Limits::kMaxRoomsListed) break;
        if (!room->isVisible()) continue;
        list.rooms.push_back({room->name(), static_cast<std::uint8_t>(room->memberCount()), room->maxPlayers(),
                              room->isOpen(), room->ListedProperties()});
    }
    return list;
}

void RoomServer::SendRoomListIfChanged() {
    if (!roomListChanged_ || lobby_.empty()) return;
    double now = Now();
    if (now < nextRoomList_) return;
    nextRoomList_ = now + config_.roomListInterval;
    roomListChanged_ = false;
    ENetPacket* packet = MakePacket(BuildRoomList(), true);
    if (!packet) return;
    for (std::uint32_t id : lobby_) {
        auto it = peers_.find(id);
        if (it != peers_.end() && enet_peer_send(it->second.peer, kReliableChannel, packet) == 0) ++messagesOut_;
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

// ---- sending ------------------------------------------------------------------------------

ENetPacket* RoomServer::MakePacket(const Message& message, bool reliable) {
    MessageCodec::EncodeInto(message, scratch_);
    return enet_packet_create(scratch_.data(), scratch_.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
}

void RoomServer::Send(Peer& s, const Message& message, bool reliable) {
    ENetPacket* packet = MakePacket(message, reliable);
    if (!packet) return;
    if (enet_peer_send(s.peer, reliable ? kReliableChannel : kStateChannel, packet) == 0)
        ++messagesOut_;
    else
        enet_packet_destroy(packet);
}

void RoomServer::SendToRoom(const ServerRoom& room, const Message& message, Audience who, std::int32_t actor,
                            bool reliable) {
    ENetPacket* packet = MakePacket(message, reliable);
    if (!packet) return;
    for (const auto& [memberActor, member] : room.members()) {
        if (who == Audience::OthersThan && memberActor == actor) continue;
        if (who == Audience::Only && memberActor != actor) continue;
        auto it = peers_.find(member.peerId);
        if (it == peers_.end()) continue;
        if (enet_peer_send(it->second.peer, reliable ? kReliableChannel : kStateChannel, packet) == 0) ++messagesOut_;
    }
    // ENet frees a packet when its last send completes; one nobody took is ours to free.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void RoomServer::Log(const std::string& line) const {
    if (config_.log) config_.log(line);
}

}  // namespace rooms
