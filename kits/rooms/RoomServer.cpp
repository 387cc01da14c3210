#include "kits/rooms/RoomServer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <enet/protocol.h>
#include <enet/time.h>

#include "kits/rooms/EnetLibrary.h"
#include "kits/rooms/Limits.h"
#include "kits/rooms/MessageCodec.h"

namespace rooms {

namespace {

constexpr double kMaxTimestampSkew = 2.0;  // seconds a sender's clock may claim off ours
constexpr int kEventsPerService = 20000;   // keeps one call from running unbounded
constexpr double kHousekeepingInterval = 0.25;
// A handshake takes a round trip or, with lost packets, a few seconds. While slots are short,
// one still unfinished after this is let go: a storm of connection attempts would otherwise
// hold slots for ENet's own 30 s.
constexpr double kHandshakeSecondsWhenShort = 2.0;
// A newcomer gets this long to find a room before it counts among the idle.
constexpr double kNewcomerGraceSeconds = 2.0;
// While slots are short, an address that already holds this many gets no more: the freed
// slots go to newcomers, not back to the flood that filled them.
constexpr std::size_t kPerAddressWhenShort = 4;

// The server whose Service call runs on this thread, for ENet's intercept hook (which has
// no room for a pointer of ours).
thread_local RoomServer* tServicing = nullptr;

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
    // This bounds what clients send; what the server sends may be larger (SendPacket).
    host_->maximumPacketSize = Limits::kMaxClientPacket;
    host_->maximumWaitingData = Limits::kMaxServerWaitingData;
    host_->intercept = &RoomServer::Intercept;
    epoch_ = std::chrono::steady_clock::now();
    halfOpenSince_.assign(host_->peerCount, -1.0);
    // Sets the bound per address, which ENet itself applies to connection attempts.
    KeepSlotsFree(Now(), 0);
    if (config_.directory) {
        const Endpoint reached = config_.publicAddress.value_or(Endpoint{config_.host, port()});
        const std::string name = config_.nodeName.empty() ? reached.ToString() : config_.nodeName;
        if (!config_.directory->Start(name, reached, config_.log)) {
            enet_host_destroy(host_);
            host_ = nullptr;
            return false;
        }
    }
    return true;
}

void RoomServer::Stop() {
    if (!host_) return;
    if (config_.directory) config_.directory->Stop(true);
    for (auto& [id, s] : peers_) enet_peer_disconnect_now(s.peer, static_cast<enet_uint32>(CloseReason::ServerStopping));
    peers_.clear();
    lobby_.clear();
    matchmaking_ = MatchmakingIndex{};
    rooms_.clear();
    roomsByAge_.clear();
    roomCount_ = playerCount_ = connectionCount_ = 0;
    enet_host_destroy(host_);
    host_ = nullptr;
}

std::uint16_t RoomServer::port() const { return host_ ? host_->address.port : config_.port; }

double RoomServer::Now() const {
    return config_.clockStartSeconds + std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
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
    s.freeSlots = freeSlots_;
    s.expired = expired_;
    s.madeRoom = madeRoom_;
    s.refusedAddresses = refusedAddresses_;
    s.sendFailures = sendFailures_;
    return s;
}

int RoomServer::Intercept(ENetHost* host, ENetEvent*) {
    return tServicing && tServicing->Intercepts(*host) ? 1 : 0;
}

bool RoomServer::Intercepts(const ENetHost& host) {
    if (bans_.empty()) return false;
    const ENetAddress& from = host.receivedAddress;
    if (bans_.DropsPacketsFrom(from.host, from.port, serviceNow_)) return true;
    if (host.receivedDataLength < sizeof(ENetProtocolHeader)) return false;
    // A datagram for no peer yet is a connection attempt.
    const auto* header = reinterpret_cast<const ENetProtocolHeader*>(host.receivedData);
    const enet_uint16 peerId = ENET_NET_TO_HOST_16(header->peerID) &
                               static_cast<enet_uint16>(~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID || !bans_.RefusesConnectionsFrom(from.host, serviceNow_)) return false;
    ++refusedAddresses_;
    return true;
}

void RoomServer::Service(int timeoutMs) {
    if (!host_) return;
    serviceNow_ = Now();
    tServicing = this;
    ENetEvent event;
    // An answer from the directory does not wake ENet: look again soon while one is due.
    if (config_.directory && config_.directory->busy()) timeoutMs = std::min(timeoutMs, 1);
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
    if (config_.directory) config_.directory->Poll();
    Housekeeping();
    SendRoomListIfChanged();
    enet_host_flush(host_);
    tServicing = nullptr;
}

// ---- slots: who may hold a connection, and for how long ------------------------------------

void RoomServer::Housekeeping() {
    const double now = Now();
    if (now < nextHousekeeping_) return;
    nextHousekeeping_ = now + kHousekeepingInterval;
    const std::size_t taken = ReapHalfOpenConnections(now);
    const std::size_t closed = LetGoOfQuietConnections(now);
    KeepSlotsFree(now, taken - std::min(taken, closed));
    bans_.Expire(now);
}

std::size_t RoomServer::ReapHalfOpenConnections(double now) {
    // Connection attempts that never finish the handshake hold a slot without our knowing
    // (no event until it completes); while slots are short, let go of those that take far
    // longer than a round trip.
    std::size_t taken = 0;
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer& peer = host_->peers[i];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
            halfOpenSince_[i] = -1;
            continue;
        }
        if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
            halfOpenSince_[i] = -1;
            ++taken;
            continue;
        }
        if (halfOpenSince_[i] < 0) halfOpenSince_[i] = now;
        if (slotsShort_ && now - halfOpenSince_[i] > kHandshakeSecondsWhenShort) {
            enet_peer_reset(&peer);
            halfOpenSince_[i] = -1;
            ++expired_;
        } else {
            ++taken;
        }
    }
    return taken;
}

std::size_t RoomServer::LetGoOfQuietConnections(double now) {
    // Connections that never said hello, and ones that sit in no room, would hold their
    // slots for as long as they keep ENet's pings going; one that went silent is gone.
    std::vector<std::pair<std::uint32_t, CloseReason>> quiet;
    const auto silenceMs = static_cast<enet_uint32>(config_.peerTimeoutSeconds * 1000);
    for (const auto& [id, s] : peers_) {
        if (ENET_TIME_DIFFERENCE(host_->serviceTime, s.peer->lastReceiveTime) > silenceMs)
            quiet.emplace_back(id, CloseReason::Silent);
        else if (!s.greeted && now - s.connectedAt > config_.helloDeadlineSeconds)
            quiet.emplace_back(id, CloseReason::NoHello);
        else if (s.greeted && s.roomName.empty() && now - s.outOfRoomSince > config_.idleSeconds)
            quiet.emplace_back(id, CloseReason::Idle);
    }
    for (const auto& [id, reason] : quiet) {
        if (reason != CloseReason::Silent) ++expired_;
        Close(peers_.at(id), reason);
    }
    return quiet.size();
}

void RoomServer::KeepSlotsFree(double now, std::size_t taken) {
    const std::size_t slots = host_->peerCount;
    std::size_t free = slots > taken ? slots - taken : 0;
    const std::size_t reserve = std::min(config_.reservedSlots, slots / 2);
    slotsShort_ = free < 2 * reserve;
    const std::size_t perAddress = config_.maxConnectionsPerAddress == 0
                                       ? static_cast<std::size_t>(ENET_PROTOCOL_MAXIMUM_PEER_ID)
                                       : config_.maxConnectionsPerAddress;
    host_->duplicatePeers = slotsShort_ ? std::min(perAddress, kPerAddressWhenShort) : perAddress;
    if (free < reserve) {
        // The longest out of a room go first; players in rooms are never touched.
        std::vector<std::pair<double, std::uint32_t>> idle;
        for (const auto& [id, s] : peers_)
            if (s.roomName.empty() && now - s.outOfRoomSince >= kNewcomerGraceSeconds) idle.emplace_back(s.outOfRoomSince, id);
        const std::size_t count = std::min(idle.size(), reserve - free);
        std::partial_sort(idle.begin(), idle.begin() + static_cast<std::ptrdiff_t>(count), idle.end());
        for (std::size_t i = 0; i < count; ++i) {
            ++madeRoom_;
            Close(peers_.at(idle[i].second), CloseReason::MakingRoom);
        }
        if (count > 0)
            Log("made room for newcomers: let go of " + std::to_string(count) + " idle connection(s)");
        free += count;
    }
    freeSlots_ = free;
}

void RoomServer::Close(Peer& s, CloseReason reason) {
    ENetPeer* peer = s.peer;
    const std::uint32_t id = s.id;
    lobby_.erase(id);
    LeaveCurrentRoom(s, false, false);
    peers_.erase(id);
    --connectionCount_;
    peer->data = nullptr;
    // At once rather than later: a "later" disconnect keeps the slot until the client
    // acknowledges, which a vanished or hostile one never does.
    enet_peer_disconnect_now(peer, static_cast<enet_uint32>(reason));
}

void RoomServer::CloseForAbuse(Peer& s, const std::string& why) {
    ++abusers_;
    bans_.Refuse(s.address, s.peer->address.port, Now() + config_.abuseRefusalSeconds);
    char address[64] = "?";
    ENetAddress a{s.address, 0};
    enet_address_get_host_ip(&a, address, sizeof address);
    Log("disconnecting connection " + std::to_string(s.id) + " from " + address + ": " + why +
        "; new connections from there are refused for " + std::to_string(static_cast<int>(config_.abuseRefusalSeconds)) +
        " s");
    Close(s, CloseReason::Abuse);
}

void RoomServer::OnConnect(ENetPeer* peer) {
    const double now = Now();
    if (bans_.RefusesConnectionsFrom(peer->address.host, now)) {
        ++refusedAddresses_;
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, static_cast<enet_uint32>(CloseReason::Refused));
        return;
    }
    std::uint32_t id = nextPeerId_++;
    if (nextPeerId_ == 0) nextPeerId_ = 1;
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
    // ENet drops unreliable packets when round trips jitter; truck state is small and the
    // newest wins anyway, so keep the throttle open in both directions.
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
    const auto timeoutMs = static_cast<enet_uint32>(std::max(0.1, config_.peerTimeoutSeconds) * 1000);
    enet_peer_timeout(peer, kEnetTimeoutLimit, timeoutMs, 3 * timeoutMs);
    Peer s{id,
           peer,
           peer->address.host,
           false,
           {},
           {},
           0,
           RateLimiter(config_.messagesPerSecond, config_.messageBurst),
           RateLimiter(config_.bytesPerSecond, config_.byteBurst),
           RateLimiter(config_.messagesPerSecond, config_.messageBurst),
           0,
           now,
           now};
    peers_.emplace(id, std::move(s));
    ++connectionCount_;
    // Slots running short: look for idle ones to let go in this very call.
    if (peers_.size() + config_.reservedSlots >= host_->peerCount) nextHousekeeping_ = 0;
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
        // A little over the limits is throttled; one that keeps sending at more than twice
        // its allowance drains this too and is thrown out (its flood would otherwise keep
        // the server's one thread busy for every other room).
        if (!s->overLimit.Allow(now)) CloseForAbuse(*s, "far over its rate limits");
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
    if (++s.malformed >= config_.malformedLimit)
        CloseForAbuse(s, std::to_string(s.malformed) + " malformed messages (last: " + why + ")");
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

double RoomServer::ClampTimestamp(const ServerRoom& room, double claimed) const {
    const double now = room.RoomTime(Now());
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
        room->SetNickName(s.actor, m.nickName);
        SendToRoom(*room, msg::NickNameChanged{s.actor, m.nickName}, Audience::OthersThan, s.actor);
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
    if (config_.directory) {
        AskDirectory(
            s, Operation::JoinRandom,
            [m](RoomDirectory& d, RoomDirectory::Reply reply) { d.FindRandom(m.expected, m.maxPlayers, std::move(reply)); },
            [this, m](Peer& p, const RoomDirectory::Answer& a) { OnRandomAnswer(p, m, a); });
        return;
    }
    if (ServerRoom* room = matchmaking_.FindRandom(m.expected, m.maxPlayers)) {
        EnterRoom(s, *room, false);
        return;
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
    if (options.name.empty())
        options.name = (config_.directory ? config_.nodeName + "-" : "") + "Room-" + std::to_string(nextRoomOrder_);
    if (rooms_.count(options.name)) {
        Send(s, msg::OperationFailed{Operation::CreateRoom, ErrorCode::kGameIdAlreadyExists,
                                     "A room with this name already exists."});
        return;
    }
    if (config_.directory) {
        // Names are unique across the cluster, and a new room goes to the least loaded server.
        AskDirectory(
            s, Operation::CreateRoom,
            [options](RoomDirectory& d, RoomDirectory::Reply reply) {
                d.ClaimName(options.name, options.ticket, std::move(reply));
            },
            [this, options](Peer& p, const RoomDirectory::Answer& a) { OnClaimAnswer(p, options, a); });
        return;
    }
    CreateHere(s, options);
}

void RoomServer::CreateHere(Peer& s, const msg::CreateRoom& options) {
    if (rooms_.count(options.name)) {
        Send(s, msg::OperationFailed{Operation::CreateRoom, ErrorCode::kGameIdAlreadyExists,
                                     "A room with this name already exists."});
        return;
    }
    auto room = std::make_unique<ServerRoom>(options, nextRoomOrder_++, Now());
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
    const bool here = rooms_.count(m.name) > 0;
    if (!config_.directory || (here && (!rooms_.at(m.name)->isOpen() || rooms_.at(m.name)->IsFull()))) {
        JoinHere(s, m.name);
        return;
    }
    // A room of this server: a seat not held for anybody else (or the one held for this
    // ticket); one elsewhere: a seat held there.
    std::function<void(RoomDirectory&, RoomDirectory::Reply)> ask =
        here ? std::function([m](RoomDirectory& d, RoomDirectory::Reply r) { d.TakeSeat(m.name, m.ticket, std::move(r)); })
             : std::function([m](RoomDirectory& d, RoomDirectory::Reply r) { d.FindRoom(m.name, std::move(r)); });
    AskDirectory(s, Operation::JoinRoom, ask, [this, here, name = m.name](Peer& p, const RoomDirectory::Answer& a) {
        RoomDirectory::Answer answer = a;
        answer.room = name;
        if (here)
            OnSeatAnswer(p, answer);
        else
            OnNamedRoomAnswer(p, answer);
    });
}

void RoomServer::JoinHere(Peer& s, const std::string& name) {
    auto it = rooms_.find(name);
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

// ---- matchmaking across a cluster ----------------------------------------------------------------

void RoomServer::AskDirectory(Peer& s, Operation op,
                              const std::function<void(RoomDirectory&, RoomDirectory::Reply)>& ask,
                              std::function<void(Peer&, const RoomDirectory::Answer&)> then) {
    if (s.awaitingDirectory) {
        Refuse(s, op, ErrorCode::kInvalidOperation, "another matchmaking request is under way");
        return;
    }
    s.awaitingDirectory = true;
    ask(*config_.directory, [this, id = s.id, then = std::move(then)](const RoomDirectory::Answer& a) {
        auto it = peers_.find(id);
        if (it == peers_.end()) {
            // Gone meanwhile: a seat counted for it in one of our rooms is set right.
            if (a.kind == RoomDirectory::Answer::Kind::Here && rooms_.count(a.room)) RoomChanged(*rooms_.at(a.room));
            return;
        }
        it->second.awaitingDirectory = false;
        then(it->second, a);
    });
}

void RoomServer::OnRandomAnswer(Peer& s, const msg::JoinRandom& m, const RoomDirectory::Answer& a) {
    using Kind = RoomDirectory::Answer::Kind;
    if (RoomOf(s)) return;
    if (a.kind == Kind::Elsewhere) return Redirect(s, Operation::JoinRandom, a);
    ServerRoom* room = nullptr;
    if (a.kind == Kind::Here) {
        auto it = rooms_.find(a.room);
        room = it != rooms_.end() && it->second->MatchesRandomJoin(m.expected, m.maxPlayers) ? it->second.get() : nullptr;
        if (!room && it != rooms_.end()) RoomChanged(*it->second);  // the seat it counted is not taken
    } else if (a.kind == Kind::Unavailable) {
        room = matchmaking_.FindRandom(m.expected, m.maxPlayers);  // this server's rooms only
    }
    if (room)
        EnterRoom(s, *room, false);
    else
        Send(s, msg::OperationFailed{Operation::JoinRandom, ErrorCode::kNoRandomMatchFound, "No match found"});
}

void RoomServer::OnClaimAnswer(Peer& s, const msg::CreateRoom& m, const RoomDirectory::Answer& a) {
    using Kind = RoomDirectory::Answer::Kind;
    if (RoomOf(s)) return;
    switch (a.kind) {
        case Kind::Elsewhere: return Redirect(s, Operation::CreateRoom, a);
        case Kind::Taken:
            Send(s, msg::OperationFailed{Operation::CreateRoom, ErrorCode::kGameIdAlreadyExists,
                                         "A room with this name already exists."});
            return;
        default: CreateHere(s, m);  // here, or the directory cannot be reached: this server decides
    }
}

void RoomServer::OnSeatAnswer(Peer& s, const RoomDirectory::Answer& a) {
    if (RoomOf(s)) return;
    if (a.kind == RoomDirectory::Answer::Kind::Full) {
        Send(s, msg::OperationFailed{Operation::JoinRoom, ErrorCode::kGameFull, "Room full."});
        return;
    }
    JoinHere(s, a.room);  // this server has the last word on its own rooms
}

void RoomServer::OnNamedRoomAnswer(Peer& s, const RoomDirectory::Answer& a) {
    using Kind = RoomDirectory::Answer::Kind;
    if (RoomOf(s)) return;
    switch (a.kind) {
        case Kind::Elsewhere: return Redirect(s, Operation::JoinRoom, a);
        case Kind::Full: Send(s, msg::OperationFailed{Operation::JoinRoom, ErrorCode::kGameFull, "Room full."}); return;
        case Kind::Closed: Send(s, msg::OperationFailed{Operation::JoinRoom, ErrorCode::kGameClosed, "Room closed."}); return;
        default: JoinHere(s, a.room);  // not in the cluster (or no directory now): as alone
    }
}

void RoomServer::Redirect(Peer& s, Operation op, const RoomDirectory::Answer& a) {
    Send(s, msg::Redirect{op, a.node.host, a.node.port, a.room, a.ticket});
    Log("\"" + s.nickName + "\" sent to " + a.node.ToString() + " for room \"" + a.room + "\"");
}

void RoomServer::EnterRoom(Peer& s, ServerRoom& room, bool created) {
    lobby_.erase(s.id);  // a player in a room no longer follows the room list
    const RoomMember& member = room.AddMember(s.id, s.nickName);
    s.roomName = room.name();
    s.actor = member.info.actorNumber;
    ++playerCount_;
    RoomChanged(room);

    Send(s, room.Snapshot(s.actor, created));
    // Late joiners build the objects that already exist, in creation order.
    for (const auto& [viewId, object] : room.objects()) Send(s, msg::ObjectSpawned{object});
    SendToRoom(room, msg::PlayerJoined{member.info}, Audience::OthersThan, s.actor);
    Log("room \"" + room.name() + "\": " + Describe(member) + " joined (" + std::to_string(room.memberCount()) +
        "/" + std::to_string(room.maxPlayers()) + ")");
}

void RoomServer::RoomChanged(ServerRoom& room) {
    matchmaking_.Update(room);
    roomListChanged_ = true;
    if (!config_.directory) return;
    config_.directory->Publish({room.name(), room.maxPlayers(), static_cast<std::uint8_t>(room.memberCount()),
                                room.isOpen(), room.isVisible(), room.ListedProperties()});
    config_.directory->SetLoad(static_cast<int>(playerCount_.load()));
}

void RoomServer::RoomClosed(ServerRoom& room) {
    Log("room \"" + room.name() + "\" closed");
    roomListChanged_ = true;
    matchmaking_.Remove(room);
    if (config_.directory) {
        config_.directory->Withdraw(room.name());
        config_.directory->SetLoad(static_cast<int>(playerCount_.load()));
    }
    roomsByAge_.erase(room.creationOrder());
    --roomCount_;
    rooms_.erase(room.name());  // last: this destroys the room
}

void RoomServer::Handle(Peer& s, const msg::LeaveRoom& m) {
    if (!InRoomOrRefuse(s, Operation::LeaveRoom)) return;
    LeaveCurrentRoom(s, m.becomeInactive, true);
}

void RoomServer::LeaveCurrentRoom(Peer& s, bool becameInactive, bool tellLeaver) {
    ServerRoom* room = RoomOf(s);
    if (!room) return;
    ServerRoom::Departure gone = room->RemoveMember(s.actor);
    s.roomName.clear();
    s.actor = 0;
    s.outOfRoomSince = Now();
    --playerCount_;
    if (tellLeaver) Send(s, msg::LeftRoom{});

    Log("room \"" + room->name() + "\": " + Describe(gone.member) + " left (" + std::to_string(room->memberCount()) +
        "/" + std::to_string(room->maxPlayers()) + ")");
    if (room->IsEmpty()) {
        RoomClosed(*room);
        return;
    }
    RoomChanged(*room);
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
    // Any member may write the match's own keys ("StartTime", "gameOver", ...); what
    // matchmaking goes by ("gameType") would relabel the room, so only its master may.
    const bool listed = room.TouchesListedKeys(m.properties);
    if (listed && room.masterActor() != s.actor) {
        Refuse(s, Operation::SetRoomProperties, ErrorCode::kOperationNotAllowed,
               "only the master client changes the properties listed for matchmaking");
        return;
    }
    if (!room.MergeRoomProperties(m.properties)) {
        Refuse(s, Operation::SetRoomProperties, ErrorCode::kOperationNotAllowed, "too many room properties");
        return;
    }
    SendToRoom(room, msg::RoomPropertiesChanged{s.actor, m.properties}, Audience::Everyone, 0);
    if (listed) RoomChanged(room);
}

void RoomServer::Handle(Peer& s, const msg::SetRoomFlags& m) {
    if (!InRoomOrRefuse(s, Operation::SetRoomFlags)) return;
    ServerRoom& room = *RoomOf(s);
    if (room.masterActor() != s.actor) {
        Refuse(s, Operation::SetRoomFlags, ErrorCode::kOperationNotAllowed, "only the master client opens or closes");
        return;
    }
    room.SetFlags(m.isOpen, m.isVisible);
    RoomChanged(room);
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
    msg::RpcEvent event{m.viewId, m.method, s.actor, ClampTimestamp(room, m.timestamp), m.args};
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
    SendToRoom(*room, msg::ViewStateEvent{m.viewId, s.actor, ClampTimestamp(*room, m.timestamp), m.values},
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
        if (it != peers_.end()) SendPacket(it->second.peer, kReliableChannel, packet);
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

// ---- sending ------------------------------------------------------------------------------

ENetPacket* RoomServer::MakePacket(const Message& message, bool reliable) {
    MessageCodec::EncodeInto(message, scratch_);
    ENetPacket* packet = enet_packet_create(scratch_.data(), scratch_.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) {
        ++sendFailures_;
        Log("could not make a packet of " + std::to_string(scratch_.size()) + " bytes");
    }
    return packet;
}

bool RoomServer::SendPacket(ENetPeer* peer, std::uint8_t channel, ENetPacket* packet) {
    // ENet checks one size bound both ways. It is lowered to bound what clients send; what
    // the server sends (a join snapshot, a room list) may be larger and goes out in
    // fragments, so the bound is raised for the length of the call.
    host_->maximumPacketSize = Limits::kMaxServerPacket;
    const bool sent = enet_peer_send(peer, channel, packet) == 0;
    host_->maximumPacketSize = Limits::kMaxClientPacket;
    if (sent) {
        ++messagesOut_;
        return true;
    }
    ++sendFailures_;
    // One line a second at most, with the count since the last.
    const double now = Now();
    if (now >= nextSendFailureLog_) {
        const std::uint64_t since = sendFailures_ - sendFailuresLogged_;
        sendFailuresLogged_ = sendFailures_;
        nextSendFailureLog_ = now + 1.0;
        Log("could not send a message of " + std::to_string(packet->dataLength) + " bytes to connection " +
            std::to_string(PeerIdOf(peer)) + " (" + std::to_string(since) + " send failure(s) since the last report)");
    }
    return false;
}

void RoomServer::Send(Peer& s, const Message& message, bool reliable) {
    ENetPacket* packet = MakePacket(message, reliable);
    if (!packet) return;
    if (!SendPacket(s.peer, reliable ? kReliableChannel : kStateChannel, packet)) enet_packet_destroy(packet);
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
        SendPacket(it->second.peer, reliable ? kReliableChannel : kStateChannel, packet);
    }
    // ENet frees a packet when its last send completes; one nobody took is ours to free.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void RoomServer::Log(const std::string& line) const {
    if (config_.log) config_.log(line);
}

}  // namespace rooms
