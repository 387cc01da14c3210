/*
 * Encodes a message as version byte, type byte and fields, and decodes the same layout. A Fields
 * overload per struct names the fields in wire order; Writing and Reading offer the same calls, so
 * either can be passed to it. EncodeInto picks the overload by visiting the variant, while Decode
 * goes from the type byte through a table of readers. Read errors collect in the WireReader, which
 * Decode asks before it hands a message out.
 */
#include "kits/rooms/MessageCodec.h"

#include <type_traits>

#include "kits/rooms/Limits.h"
#include "kits/rooms/WireReader.h"
#include "kits/rooms/WireWriter.h"

namespace rooms {

namespace {

// The field list of each message is written once (the Fields overloads below) and walked
// by two archives: one writes, one reads and checks.
class Writing {
public:
    explicit Writing(WireWriter& w) : w_(w) {}
    void name(std::string& s) { w_.Name(s); }
    void text(std::string& s) { w_.String(s); }
    void u8(std::uint8_t& v) { w_.U8(v); }
    void boolean(bool& v) { w_.Bool(v); }
    void i16(std::int16_t& v) { w_.I16(v); }
    void i32(std::int32_t& v) { w_.I32(v); }
    void f64(double& v) { w_.F64(v); }
    void vec3(Vec3& v) { w_.F32(v.x); w_.F32(v.y); w_.F32(v.z); }
    void quat(Quat& q) { w_.F32(q.x); w_.F32(q.y); w_.F32(q.z); w_.F32(q.w); }
    // The unnamed bound is unused when writing; it is there so that Fields can call both archives
    // alike.
    void props(PropertyTable& t, std::size_t) { w_.Properties(t); }
    void values(std::vector<Value>& v) { w_.Values(v); }
    void names(std::vector<std::string>& v, std::size_t) {
        w_.U8(static_cast<std::uint8_t>(v.size()));
        for (auto& s : v) w_.Name(s);
    }
    // The second argument, the highest enumerator, matters only to Reading.
    template <class E>
    void enumeration(E& e, E) { w_.U8(static_cast<std::uint8_t>(e)); }
    template <class T, class F>
    void list(std::vector<T>& v, std::size_t, F&& each) {
        // The count is a single byte, so a list must hold at most 255 items. The bounds that
        // Fields passes for reading, 16 players and 40 rooms, lie well below that.
        w_.U8(static_cast<std::uint8_t>(v.size()));
        for (auto& item : v) each(*this, item);
    }

private:
    WireWriter& w_;
};

class Reading {
public:
    explicit Reading(WireReader& r) : r_(r) {}
    void name(std::string& s) { s = r_.Name(); }
    void text(std::string& s) { s = r_.String(); }
    void u8(std::uint8_t& v) { v = r_.U8(); }
    void boolean(bool& v) { v = r_.Bool(); }
    void i16(std::int16_t& v) { v = r_.I16(); }
    void i32(std::int32_t& v) { v = r_.I32(); }
    void f64(double& v) { v = r_.F64(); }
    void vec3(Vec3& v) { v.x = r_.F32(); v.y = r_.F32(); v.z = r_.F32(); }
    void quat(Quat& q) { q.x = r_.F32(); q.y = r_.F32(); q.z = r_.F32(); q.w = r_.F32(); }
    void props(PropertyTable& t, std::size_t max) { t = r_.Properties(max); }
    void values(std::vector<Value>& v) { v = r_.Values(); }
    void names(std::vector<std::string>& v, std::size_t max) { v = r_.Names(max); }
    template <class E>
    void enumeration(E& e, E last) {
        std::uint8_t raw = r_.U8();
        // Only the upper end is checked, so the enumerators must run from 0 to `last` without
        // gaps. The cast below still happens after a failure, but Decode then drops the whole
        // message.
        if (raw > static_cast<std::uint8_t>(last)) r_.Fail("unknown enum value");
        e = static_cast<E>(raw);
    }
    template <class T, class F>
    void list(std::vector<T>& v, std::size_t max, F&& each) {
        // The bound goes in with the count, before resize, so that a packet's claimed length does
        // not decide how much memory is taken.
        std::size_t n = r_.Count(max);
        v.resize(n);
        for (auto& item : v) {
            // After a failed read the remaining items stay default-constructed; the message is
            // dropped anyway.
            if (!r_.ok()) break;
            each(*this, item);
        }
    }
    WireReader& reader() { return r_; }

private:
    WireReader& r_;
};

// A message that changes properties carries up to 32 of them, while a full table, as in PlayerInfo
// or JoinedRoom, may hold 64.
constexpr std::size_t kMsgProps = Limits::kMaxPropertiesPerMessage;
constexpr std::size_t kStoredProps = Limits::kMaxPropertiesStored;

// The order and types of these calls are the wire layout. Changing them in any overload breaks
// peers built with the old list, so kProtocolVersion has to change as well.
template <class A> void Fields(A& a, PlayerInfo& p) {
    a.i32(p.actorNumber); a.name(p.nickName); a.i32(p.playerNumber); a.props(p.properties, kStoredProps);
}
template <class A> void Fields(A& a, RoomInfo& r) {
    a.name(r.name); a.u8(r.playerCount); a.u8(r.maxPlayers); a.boolean(r.isOpen);
    // Bounded by the number of lobby keys, 8, rather than the 64 a joined room may hold, which
    // keeps a list of 40 rooms small.
    a.props(r.customProperties, Limits::kMaxLobbyKeys);
}
template <class A> void Fields(A& a, ObjectInfo& o) {
    a.i32(o.viewId); a.i32(o.ownerActor); a.i32(o.creatorActor); a.name(o.templateName);
    a.vec3(o.position); a.quat(o.rotation); a.u8(o.group);
}

template <class A> void Fields(A& a, msg::Hello& m) { a.name(m.nickName); }
template <class A> void Fields(A& a, msg::SetNickName& m) { a.name(m.nickName); }
template <class A> void Fields(A& a, msg::TimeRequest& m) { a.f64(m.clientTime); }
template <class A> void Fields(A& a, msg::JoinRandom& m) { a.props(m.expected, kMsgProps); a.u8(m.maxPlayers); }
template <class A> void Fields(A& a, msg::CreateRoom& m) {
    a.name(m.name); a.u8(m.maxPlayers); a.boolean(m.isOpen); a.boolean(m.isVisible);
    a.props(m.properties, kMsgProps); a.names(m.lobbyKeys, Limits::kMaxLobbyKeys); a.name(m.ticket);
}
template <class A> void Fields(A& a, msg::JoinRoom& m) { a.name(m.name); a.name(m.ticket); }
template <class A> void Fields(A& a, msg::LeaveRoom& m) { a.boolean(m.becomeInactive); }
template <class A> void Fields(A& a, msg::SetPlayerProperties& m) { a.i32(m.actorNumber); a.props(m.properties, kMsgProps); }
template <class A> void Fields(A& a, msg::SetRoomProperties& m) { a.props(m.properties, kMsgProps); }
template <class A> void Fields(A& a, msg::SetRoomFlags& m) { a.boolean(m.isOpen); a.boolean(m.isVisible); }
template <class A> void Fields(A& a, msg::LoadScene& m) { a.name(m.sceneName); }
template <class A> void Fields(A& a, msg::RpcRequest& m) {
    // MasterClient is given as the highest target accepted. An enumerator added after it would be
    // refused on reading until this argument moves along.
    a.i32(m.viewId); a.name(m.method); a.enumeration(m.target, RpcTarget::MasterClient);
    a.f64(m.timestamp); a.values(m.args);
}
// Uses the ObjectInfo overload, so an object has the same layout in a request as in ObjectSpawned.
template <class A> void Fields(A& a, msg::InstantiateRequest& m) { Fields(a, m.object); }
template <class A> void Fields(A& a, msg::DestroyRequest& m) { a.i32(m.viewId); }
template <class A> void Fields(A& a, msg::ViewStateRequest& m) { a.i32(m.viewId); a.f64(m.timestamp); a.values(m.values); }

// No fields, so the packet is just the version and type bytes. The overload is still needed, since
// the reader table and the visit are compiled for every alternative of Message.
template <class A> void Fields(A&, msg::JoinLobby&) {}
template <class A> void Fields(A&, msg::LeaveLobby&) {}

template <class A> void Fields(A& a, msg::Welcome& m) { a.f64(m.serverTime); }
template <class A> void Fields(A& a, msg::TimeReply& m) { a.f64(m.clientTime); a.f64(m.serverTime); }
template <class A> void Fields(A& a, msg::JoinedRoom& m) {
    a.name(m.name); a.u8(m.maxPlayers); a.boolean(m.isOpen); a.boolean(m.isVisible);
    a.props(m.properties, kStoredProps); a.names(m.lobbyKeys, Limits::kMaxLobbyKeys); a.name(m.sceneName);
    a.i32(m.masterActor); a.i32(m.localActor); a.boolean(m.createdByYou);
    // The archive parameter is generic because list passes itself in, as a Writing or a Reading.
    a.list(m.players, Limits::kMaxPlayersPerRoom, [](auto& ar, PlayerInfo& p) { Fields(ar, p); });
    a.f64(m.clockBase);
}
template <class A> void Fields(A& a, msg::OperationFailed& m) {
    a.enumeration(m.operation, Operation::Lobby); a.i16(m.code); a.text(m.message);
}
template <class A> void Fields(A&, msg::LeftRoom&) {}
template <class A> void Fields(A& a, msg::PlayerJoined& m) { Fields(a, m.player); }
template <class A> void Fields(A& a, msg::PlayerLeft& m) { a.i32(m.actorNumber); a.boolean(m.becameInactive); }
template <class A> void Fields(A& a, msg::MasterChanged& m) { a.i32(m.actorNumber); }
template <class A> void Fields(A& a, msg::PlayerPropertiesChanged& m) { a.i32(m.actorNumber); a.props(m.changed, kMsgProps); }
template <class A> void Fields(A& a, msg::RoomPropertiesChanged& m) { a.i32(m.byActor); a.props(m.changed, kMsgProps); }
template <class A> void Fields(A& a, msg::RoomFlagsChanged& m) { a.boolean(m.isOpen); a.boolean(m.isVisible); }
template <class A> void Fields(A& a, msg::SceneChanged& m) { a.name(m.sceneName); }
template <class A> void Fields(A& a, msg::RpcEvent& m) {
    a.i32(m.viewId); a.name(m.method); a.i32(m.senderActor); a.f64(m.timestamp); a.values(m.args);
}
template <class A> void Fields(A& a, msg::ObjectSpawned& m) { Fields(a, m.object); }
template <class A> void Fields(A& a, msg::ObjectDestroyed& m) { a.i32(m.viewId); }
template <class A> void Fields(A& a, msg::OwnerChanged& m) { a.i32(m.viewId); a.i32(m.ownerActor); }
template <class A> void Fields(A& a, msg::ViewStateEvent& m) {
    a.i32(m.viewId); a.i32(m.senderActor); a.f64(m.timestamp); a.values(m.values);
}

template <class A> void Fields(A& a, msg::RoomList& m) {
    a.list(m.rooms, Limits::kMaxRoomsListed, [](auto& ar, RoomInfo& r) { Fields(ar, r); });
}
template <class A> void Fields(A& a, msg::NickNameChanged& m) { a.i32(m.actorNumber); a.name(m.nickName); }
template <class A> void Fields(A& a, msg::Redirect& m) {
    // Operation::Lobby is the upper bound here as in OperationFailed; both must change if an
    // operation is added after it.
    a.enumeration(m.operation, Operation::Lobby); a.name(m.host); a.i32(m.port); a.name(m.room); a.name(m.ticket);
}

// Builds the alternative with index I of Message from the reader.
template <std::size_t I>
Message ReadAlternative(Reading& r) {
    std::variant_alternative_t<I, Message> m{};
    Fields(r, m);
    // Built by position, so the result holds exactly the alternative that the type byte named.
    return Message{std::in_place_index<I>, std::move(m)};
}

template <std::size_t... I>
Message ReadByIndex(std::size_t index, Reading& r, std::index_sequence<I...>) {
    using Reader = Message (*)(Reading&);
    // One function per alternative, in variant order, so the type byte is the array index. Nothing
    // here checks the range; the caller must have done so.
    static constexpr Reader readers[] = {&ReadAlternative<I>...};
    return readers[index](r);
}

}  // namespace

void MessageCodec::EncodeInto(const Message& message, std::vector<std::uint8_t>& out) {
    // Earlier contents are dropped, but a vector keeps its capacity, so a buffer passed in again
    // and again seldom needs to allocate.
    out.clear();
    WireWriter w(out);
    w.U8(kProtocolVersion);
    // The type byte is the position in the Message variant. Inserting or reordering alternatives
    // renumbers the ones behind, so a new one is least disruptive at the end.
    w.U8(static_cast<std::uint8_t>(message.index()));
    Writing a(w);
    // Fields() takes non-const references so one list serves both directions; writing
    // does not modify, so a copy is not needed.
    std::visit([&](const auto& m) { Fields(a, const_cast<std::remove_cvref_t<decltype(m)>&>(m)); }, message);
}

std::vector<std::uint8_t> MessageCodec::Encode(const Message& message) {
    std::vector<std::uint8_t> out;
    EncodeInto(message, out);
    return out;
}

DecodeResult MessageCodec::Decode(std::span<const std::uint8_t> bytes) {
    WireReader reader(bytes);
    std::uint8_t version = reader.U8();
    std::uint8_t type = reader.U8();
    // Checked once for both bytes: an empty or one-byte packet ends here, before either value is
    // used.
    if (!reader.ok()) return {std::nullopt, reader.error()};
    // Comes before the type and the fields, since another version may number or lay them out
    // differently.
    if (version != kProtocolVersion) return {std::nullopt, "protocol version mismatch"};
    // Keeps the index into the reader table in range.
    if (type >= std::variant_size_v<Message>) return {std::nullopt, "unknown message type"};

    Reading r(reader);
    Message message = ReadByIndex(type, r, std::make_index_sequence<std::variant_size_v<Message>>{});
    // Asked before atEnd, because a failed read can leave bytes over, and the real cause should be
    // reported instead of "trailing bytes".
    if (!reader.ok()) return {std::nullopt, reader.error()};
    if (!reader.atEnd()) return {std::nullopt, "trailing bytes"};
    return {std::move(message), {}};
}

}  // namespace rooms
