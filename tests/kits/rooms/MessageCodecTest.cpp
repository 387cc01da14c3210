/*
 * Checks the message codec in both directions: messages are encoded, decoded and compared, and
 * packets that break one of the format's rules must be refused with an error text. A packet starts
 * with the protocol version and a type byte, which is the index of the message type in the Message
 * variant. The refused packets are either a valid packet with a byte changed, added or removed, or
 * a header with a body written by hand. They take their sizes from Limits, so they stay just over
 * the limits when those change.
 */
#include "kits/rooms/MessageCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kits/rooms/Limits.h"
#include "kits/rooms/WireWriter.h"

using namespace rooms;

namespace {

// On a failed decode this returns a default Message, so the caller goes on to its own check of the
// type instead of reading an empty result.
Message RoundTrip(const Message& m) {
    auto bytes = MessageCodec::Encode(m);
    auto result = MessageCodec::Decode(bytes);
    EXPECT_TRUE(result.message) << result.error;
    return result.message ? *result.message : Message{};
}

// The two bytes every packet starts with. The type is a plain number, so that one past the last
// known type can be sent too.
std::vector<std::uint8_t> Header(std::size_t type) {
    return {kProtocolVersion, static_cast<std::uint8_t>(type)};
}

}  // namespace

TEST(MessageCodec, EveryValueKindSurvivesARemoteCall) {
    // The arguments start with an empty Value and go on through the other kinds, so a new kind of
    // Value should be added to this list.
    msg::RpcEvent call{42, "TakeDamage", 3, 12.5,
                       {Value(), Value(true), Value(-7), Value(2.5f), Value("Missile"),
                        Value(Vec3{1, 2, 3}), Value(Quat{0, 0.7f, 0, 0.7f}), Value(PlayerRef{4})}};
    Message back = RoundTrip(call);
    // Points into back, which therefore has to stay alive, and is null when another message type
    // was decoded.
    auto* got = std::get_if<msg::RpcEvent>(&back);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->viewId, 42);
    EXPECT_EQ(got->method, "TakeDamage");
    EXPECT_EQ(got->senderActor, 3);
    EXPECT_DOUBLE_EQ(got->timestamp, 12.5);
    EXPECT_EQ(got->args, call.args);
}

TEST(MessageCodec, JoinSnapshotWithPlayersAndPropertiesRoundTrips) {
    msg::JoinedRoom joined;
    joined.name = "Room 1234";
    joined.maxPlayers = 4;
    joined.isVisible = false;
    joined.properties = {{"gameType", Value(2)}, {"StartTime", Value(10.25f)}};
    joined.lobbyKeys = {"gameType"};
    joined.sceneName = "Desert";
    joined.masterActor = 1;
    joined.localActor = 2;
    // One player has a property and the other has none, so an empty map in the middle of a message
    // is covered as well.
    joined.players = {{1, "Ann", 0, {{"PlayerCountry", Value("DE")}}}, {2, "Bo", 1, {}}};
    // Needs a double: near 2.4 million a float moves in steps of 0.25, so the .125 would be lost
    // on the way.
    joined.clockBase = 2419200.125;
    Message back = RoundTrip(joined);
    auto* got = std::get_if<msg::JoinedRoom>(&back);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name, joined.name);
    EXPECT_FALSE(got->isVisible);
    EXPECT_EQ(got->properties, joined.properties);
    EXPECT_EQ(got->lobbyKeys, joined.lobbyKeys);
    EXPECT_EQ(got->players, joined.players);
    EXPECT_EQ(got->clockBase, joined.clockBase);
}

TEST(MessageCodec, RoomListsRoundTripAndClientMessagesComeFirst) {
    msg::RoomList list{{{"Room 1000", 3, 4, true, {{"gameType", Value(1)}}}, {"Room 2000", 1, 4, false, {}}}};
    Message back = RoundTrip(list);
    ASSERT_NE(std::get_if<msg::RoomList>(&back), nullptr);
    EXPECT_EQ(std::get<msg::RoomList>(back).rooms, list.rooms);
    // The server tells client messages from its own by the type byte.
    EXPECT_TRUE(IsClientMessage(msg::LeaveLobby{}));
    EXPECT_FALSE(IsClientMessage(msg::Welcome{}));
    // Fixes where the server's messages begin. The variant's order decides the type bytes, so
    // moving a message type within it changes the protocol.
    EXPECT_EQ(Message(msg::Welcome{}).index(), kFirstServerMessage);
}

TEST(MessageCodec, RefusesMalformedPackets) {
    // The starting point for the altered packets below. It is decoded once before the cases run,
    // so that their failures come from the alteration.
    auto good = MessageCodec::Encode(msg::SetRoomProperties{{{"gameOver", Value(true)}}});
    const std::size_t setRoomProps = Message(msg::SetRoomProperties{}).index();
    const std::size_t hello = Message(msg::Hello{}).index();

    auto withTrailing = good;
    withTrailing.push_back(0);
    auto truncated = good;
    truncated.pop_back();
    auto otherVersion = good;
    otherVersion[0] = kProtocolVersion + 1;

    // The number of message types is one more than the highest valid index.
    auto unknownType = Header(std::variant_size_v<Message>);

    auto badBool = Header(setRoomProps);
    // One property, a key of length 1, the key, its kind, and then 2 where a Bool allows only 0 or
    // 1.
    badBool.insert(badBool.end(), {1, 1, 'k', static_cast<std::uint8_t>(ValueKind::Bool), 2});

    auto unknownKind = Header(setRoomProps);
    unknownKind.insert(unknownKind.end(), {1, 1, 'k', 99});

    auto duplicateKey = Header(setRoomProps);
    // Two properties, both with the key 'k' and kind 0, which has no bytes after it. Apart from
    // the repeated key the packet is well formed.
    duplicateKey.insert(duplicateKey.end(), {2, 1, 'k', 0, 1, 'k', 0});

    auto tooManyProps = Header(setRoomProps);
    tooManyProps.push_back(static_cast<std::uint8_t>(Limits::kMaxPropertiesPerMessage + 1));

    auto nameTooLong = Header(hello);
    // The length is a single byte, so the limit plus one must not exceed 255, or the cast would
    // turn it into a small, valid length.
    nameTooLong.push_back(static_cast<std::uint8_t>(Limits::kMaxNameBytes + 1));
    // The announced bytes are really there, so the packet is refused for its length and not for
    // missing data.
    nameTooLong.resize(nameTooLong.size() + Limits::kMaxNameBytes + 1, 'a');

    auto controlInName = Header(hello);
    controlInName.insert(controlInName.end(), {2, 'a', '\n'});

    std::vector<std::uint8_t> nanFloat;
    {
        // Written with WireWriter because the packet needs a real float encoding; the writer
        // appends to the vector it was given.
        WireWriter w(nanFloat);
        w.U8(kProtocolVersion);
        w.U8(static_cast<std::uint8_t>(setRoomProps));
        w.U8(1);
        w.Name("StartTime");
        w.U8(static_cast<std::uint8_t>(ValueKind::Float));
        w.F32(std::numeric_limits<float>::quiet_NaN());
    }

    std::vector<std::uint8_t> longString;
    {
        WireWriter w(longString);
        w.U8(kProtocolVersion);
        w.U8(static_cast<std::uint8_t>(setRoomProps));
        w.U8(1);
        w.Name("k");
        w.U8(static_cast<std::uint8_t>(ValueKind::String));
        w.U16(static_cast<std::uint16_t>(Limits::kMaxStringBytes + 1));
        // The text is appended straight to the vector, as long as the U16 before it says, so that
        // the limit is the only rule broken.
        longString.resize(longString.size() + Limits::kMaxStringBytes + 1, 'x');
    }

    auto badTarget = MessageCodec::Encode(msg::RpcRequest{1, "m", RpcTarget::All, 0, {}});
    // 2 header bytes, 4 for the view id and 2 for the name (its length and 'm') put the call
    // target at index 8.
    badTarget[2 + 4 + 2] = 9;  // after header, view id and the one-letter name

    struct Case { const char* what; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        {"empty", {}},
        {"header only half", {kProtocolVersion}},
        {"trailing byte", withTrailing},
        {"truncated", truncated},
        {"other version", otherVersion},
        {"unknown type", unknownType},
        {"bool not 0 or 1", badBool},
        {"unknown value kind", unknownKind},
        {"duplicate key", duplicateKey},
        {"too many properties", tooManyProps},
        {"name too long", nameTooLong},
        {"control character", controlInName},
        {"NaN float", nanFloat},
        {"string over limit", longString},
        {"unknown call target", badTarget},
    };
    ASSERT_TRUE(MessageCodec::Decode(good).message);
    for (const auto& c : cases) {
        auto result = MessageCodec::Decode(c.bytes);
        // A refusal needs both: no message, and an error text that says why.
        EXPECT_FALSE(result.message) << c.what;
        EXPECT_FALSE(result.error.empty()) << c.what;
    }
}
