#pragma once
#include <cstddef>
#include <cstdint>

namespace rooms {

// Version of the message layout. A peer speaking another version is turned away at hello.
inline constexpr std::uint8_t kProtocolVersion = 3;

// Bounds every decoder enforces. They are generous for the game (a nick name, a country code,
// a handful of properties per change) and small enough that no packet can make a peer
// allocate much.
struct Limits {
    static constexpr std::size_t kMaxNameBytes = 64;        // nick, room, template, method, key, scene
    static constexpr std::size_t kMaxStringBytes = 512;     // string values
    static constexpr std::size_t kMaxPropertiesPerMessage = 32;
    static constexpr std::size_t kMaxPropertiesStored = 64; // per player and per room
    static constexpr std::size_t kMaxPropertyBytesStored = 8 * 1024;  // encoded, per table
    static constexpr std::size_t kMaxLobbyKeys = 8;
    static constexpr std::size_t kMaxArgs = 16;             // remote-call arguments and state values
    static constexpr std::size_t kMaxPlayersPerRoom = 16;
    static constexpr std::size_t kMaxObjectsPerRoom = 1024;
    static constexpr std::size_t kMaxRoomsListed = 40;      // per room-list message
    static constexpr std::size_t kMaxViewsPerActor = 100000;  // view ids are actor * this + n

    // Largest packet a client may send, and largest the server sends (a join snapshot with
    // every player's properties: at most 17 tables of kMaxPropertyBytesStored, or a room
    // list of kMaxRoomsListed rooms). The two are bounded apart: ENet fragments what the
    // server sends, and refuses a client's packet past its own bound.
    static constexpr std::size_t kMaxClientPacket = 8 * 1024;
    static constexpr std::size_t kMaxServerPacket = 256 * 1024;
    // ENet's per-peer allowance of data waiting to be reassembled (default 32 MiB).
    static constexpr std::size_t kMaxServerWaitingData = 64 * 1024;
    static constexpr std::size_t kMaxClientWaitingData = 1024 * 1024;
};

// How long the client waits for the server to answer before dropping the connection. Long
// enough for a client busy loading a scene; ENet's own defaults are 5 s and 30 s. The
// server's patience with a client is its own setting (RoomServerConfig::peerTimeoutSeconds).
inline constexpr unsigned kEnetTimeoutLimit = 32;
inline constexpr unsigned kEnetTimeoutMinimumMs = 10000;
inline constexpr unsigned kEnetTimeoutMaximumMs = 30000;

// ENet channels: everything that must arrive in one order shares channel 0; object state
// streams unreliably on channel 1.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStateChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

}  // namespace rooms
