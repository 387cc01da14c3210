/*
 * Runs a client's attempt to enter a room over a second ENet connection. Open starts the connect;
 * each later Service call handles the waiting events, answering the connect with Hello and the
 * welcome with the stored request, and returns what came of it. After Joined the caller takes the
 * connection with Release; otherwise Close or the destructor ends it.
 */
#include "kits/rooms/ServerHop.h"

#include <span>

#include "kits/rooms/EnetLibrary.h"
#include "kits/rooms/Limits.h"
#include "kits/rooms/MessageCodec.h"

namespace rooms {

bool ServerHop::Open(const Endpoint& to, const std::string& localAddress, const std::string& nickName, Message request,
                     double now, double patienceSeconds) {
    Close();
    to_ = to;
    nickName_ = nickName;
    request_ = std::move(request);
    // With now at 100 and a patience of 10 this is 110; Service fails a pending hop only past
    // that.
    deadline_ = now + patienceSeconds;
    ENetAddress address, local{ENET_HOST_ANY, ENET_PORT_ANY};
    if (!EnetLibrary::Resolve(to.host, to.port, address)) return false;
    if (!localAddress.empty() && !EnetLibrary::Resolve(localAddress, ENET_PORT_ANY, local)) return false;
    host_ = enet_host_create(localAddress.empty() ? nullptr : &local, 1, kChannelCount, 0, 0);
    if (!host_) return false;
    host_->maximumPacketSize = Limits::kMaxServerPacket;
    host_->maximumWaitingData = Limits::kMaxClientWaitingData;
    peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
    if (!peer_) {
        Close();
        return false;
    }
    enet_peer_timeout(peer_, kEnetTimeoutLimit, kEnetTimeoutMinimumMs, kEnetTimeoutMaximumMs);
    enet_host_flush(host_);
    return true;
}

void ServerHop::Close() {
    // The peer lives inside the host, so it is disconnected first. Clearing both pointers lets
    // Close run again without effect.
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    if (host_) {
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
    host_ = nullptr;
    peer_ = nullptr;
}

std::pair<ENetHost*, ENetPeer*> ServerHop::Release() {
    auto connection = std::make_pair(host_, peer_);
    // Ownership passes to the caller: with the pointers cleared, the destructor's Close no longer
    // destroys the host.
    host_ = nullptr;
    peer_ = nullptr;
    return connection;
}

void ServerHop::Send(const Message& message) {
    std::vector<std::uint8_t> bytes = MessageCodec::Encode(message);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet only once the send has succeeded; after a failed send it must be freed
    // here.
    if (enet_peer_send(peer_, kReliableChannel, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(host_);
}

ServerHop::Outcome ServerHop::Failure(std::string why, std::int16_t code) {
    Outcome out;
    out.kind = Outcome::Kind::Failed;
    out.why = std::move(why);
    out.code = code;
    return out;
}

ServerHop::Outcome ServerHop::Service(double now) {
    if (!host_) return Failure("no connection");
    Outcome out;
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) Send(msg::Hello{nickName_});
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) return Failure("the room's server closed the connection");
        if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
        DecodeResult decoded =
            MessageCodec::Decode(std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
        // Decode reads through a span into the packet's memory, so the packet is freed only after
        // it.
        enet_packet_destroy(event.packet);
        if (!decoded.message) continue;
        Message& m = *decoded.message;
        // Tested first, so that messages arriving after the snapshot are passed on in order and
        // not read as answers to the request.
        if (out.kind == Outcome::Kind::Joined) {
            out.messages.push_back(std::move(m));  // what the room sends a joiner after the snapshot
        } else if (const auto* welcome = std::get_if<msg::Welcome>(&m)) {
            welcomeServerTime_ = welcome->serverTime;
            welcomeLocalTime_ = now;
            Send(request_);
        } else if (std::holds_alternative<msg::JoinedRoom>(m)) {
            out.kind = Outcome::Kind::Joined;
            out.messages.push_back(std::move(m));
        } else if (const auto* failed = std::get_if<msg::OperationFailed>(&m)) {
            return Failure(failed->message, failed->code);
        } else if (const auto* redirect = std::get_if<msg::Redirect>(&m)) {
            out.kind = Outcome::Kind::Redirected;
            out.redirect = *redirect;
            return out;
        }
    }
    // Tested after the queue is drained, so a final answer already waiting still counts when the
    // deadline has passed.
    if (out.kind == Outcome::Kind::Pending && now > deadline_) return Failure("the room's server did not answer in time");
    return out;
}

}  // namespace rooms
