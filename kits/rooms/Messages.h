#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "kits/rooms/Value.h"

namespace rooms {

// Who a remote call runs on.
enum class RpcTarget : std::uint8_t {
    All = 0,           // the sender at once, everybody else through the server
    Others = 1,        // everybody but the sender
    AllViaServer = 2,  // everybody, the sender too, in the order the server relays them
    MasterClient = 3,  // the master client only
};

// Operations a failure or refusal refers to.
enum class Operation : std::uint8_t {
    Hello = 0,
    JoinRandom = 1,
    CreateRoom = 2,
    JoinRoom = 3,
    LeaveRoom = 4,
    SetPlayerProperties = 5,
    SetRoomProperties = 6,
    SetRoomFlags = 7,
    LoadScene = 8,
    Rpc = 9,
    Instantiate = 10,
    Destroy = 11,
    ViewState = 12,
    Lobby = 13,
};

// Error codes a failed operation reports.
namespace ErrorCode {
inline constexpr std::int16_t kNoRandomMatchFound = 32760;
inline constexpr std::int16_t kGameFull = 32765;
inline constexpr std::int16_t kGameClosed = 32764;
inline constexpr std::int16_t kGameDoesNotExist = 32758;
inline constexpr std::int16_t kGameIdAlreadyExists = 32766;
inline constexpr std::int16_t kOperationNotAllowed = -2;
inline constexpr std::int16_t kInvalidOperation = -3;
inline constexpr std::int16_t kServerFull = 32762;
inline constexpr std::int16_t kVersionMismatch = 32763;
}  // namespace ErrorCode

struct PlayerInfo {
    std::int32_t actorNumber = 0;
    std::string nickName;
    std::int32_t playerNumber = -1;
    PropertyTable properties;
    bool operator==(const PlayerInfo&) const = default;
};

// A room as the lobby's room list shows it: only the properties listed for matchmaking.
struct RoomInfo {
    std::string name;
    std::uint8_t playerCount = 0;
    std::uint8_t maxPlayers = 0;
    bool isOpen = true;
    PropertyTable customProperties;
    bool operator==(const RoomInfo&) const = default;
};

struct ObjectInfo {
    std::int32_t viewId = 0;
    std::int32_t ownerActor = 0;
    std::int32_t creatorActor = 0;
    std::string templateName;
    Vec3 position;
    Quat rotation;
    std::uint8_t group = 0;
    bool operator==(const ObjectInfo&) const = default;
};

// ---- client to server ----------------------------------------------------------------
namespace msg {

struct Hello { std::string nickName; };
struct SetNickName { std::string nickName; };
struct TimeRequest { double clientTime = 0; };
struct JoinRandom { PropertyTable expected; std::uint8_t maxPlayers = 0; };
struct CreateRoom {
    std::string name;
    std::uint8_t maxPlayers = 4;
    bool isOpen = true;
    bool isVisible = true;
    PropertyTable properties;
    std::vector<std::string> lobbyKeys;
    std::string ticket;  // from a Redirect: the name is held for this client here
};
// `ticket`: from a Redirect, the seat held for this client.
struct JoinRoom { std::string name; std::string ticket; };
struct LeaveRoom { bool becomeInactive = true; };
struct SetPlayerProperties { std::int32_t actorNumber = 0; PropertyTable properties; };
struct SetRoomProperties { PropertyTable properties; };
struct SetRoomFlags { bool isOpen = true; bool isVisible = true; };
struct LoadScene { std::string sceneName; };
struct RpcRequest {
    std::int32_t viewId = 0;
    std::string method;
    RpcTarget target = RpcTarget::All;
    double timestamp = 0;
    std::vector<Value> args;
};
struct InstantiateRequest { ObjectInfo object; };
struct DestroyRequest { std::int32_t viewId = 0; };
struct ViewStateRequest { std::int32_t viewId = 0; double timestamp = 0; std::vector<Value> values; };
struct JoinLobby {};
struct LeaveLobby {};

// ---- server to client ----------------------------------------------------------------
struct Welcome { double serverTime = 0; };
struct TimeReply { double clientTime = 0; double serverTime = 0; };
struct JoinedRoom {
    std::string name;
    std::uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    PropertyTable properties;
    std::vector<std::string> lobbyKeys;
    std::string sceneName;
    std::int32_t masterActor = 0;
    std::int32_t localActor = 0;
    bool createdByYou = false;
    std::vector<PlayerInfo> players;
    // The server clock's reading when the room's clock read 0: times inside a room (remote
    // calls, object state, what clients put in properties) count from the room's creation.
    double clockBase = 0;
};
struct OperationFailed { Operation operation = Operation::Hello; std::int16_t code = 0; std::string message; };
struct LeftRoom {};
struct PlayerJoined { PlayerInfo player; };
struct PlayerLeft { std::int32_t actorNumber = 0; bool becameInactive = false; };
struct MasterChanged { std::int32_t actorNumber = 0; };
struct PlayerPropertiesChanged { std::int32_t actorNumber = 0; PropertyTable changed; };
struct RoomPropertiesChanged { std::int32_t byActor = 0; PropertyTable changed; };
struct RoomFlagsChanged { bool isOpen = true; bool isVisible = true; };
struct SceneChanged { std::string sceneName; };
struct RpcEvent {
    std::int32_t viewId = 0;
    std::string method;
    std::int32_t senderActor = 0;
    double timestamp = 0;
    std::vector<Value> args;
};
struct ObjectSpawned { ObjectInfo object; };
struct ObjectDestroyed { std::int32_t viewId = 0; };
struct OwnerChanged { std::int32_t viewId = 0; std::int32_t ownerActor = 0; };
struct ViewStateEvent { std::int32_t viewId = 0; std::int32_t senderActor = 0; double timestamp = 0; std::vector<Value> values; };
struct RoomList { std::vector<RoomInfo> rooms; };
struct NickNameChanged { std::int32_t actorNumber = 0; std::string nickName; };
// In a cluster: the room (or the name for a new one) is on another server. The client asks
// that server again, with the ticket that holds its seat for a few seconds.
struct Redirect {
    Operation operation = Operation::JoinRandom;
    std::string host;
    std::int32_t port = 0;
    std::string room;
    std::string ticket;
};

}  // namespace msg

// Every message of the protocol. The index in this list is the type byte on the wire: client
// messages first, then the server's.
using Message = std::variant<
    msg::Hello, msg::SetNickName, msg::TimeRequest, msg::JoinRandom, msg::CreateRoom, msg::JoinRoom,
    msg::LeaveRoom, msg::SetPlayerProperties, msg::SetRoomProperties, msg::SetRoomFlags, msg::LoadScene,
    msg::RpcRequest, msg::InstantiateRequest, msg::DestroyRequest, msg::ViewStateRequest, msg::JoinLobby,
    msg::LeaveLobby,
    msg::Welcome, msg::TimeReply, msg::JoinedRoom, msg::OperationFailed, msg::LeftRoom, msg::PlayerJoined,
    msg::PlayerLeft, msg::MasterChanged, msg::PlayerPropertiesChanged, msg::RoomPropertiesChanged,
    msg::RoomFlagsChanged, msg::SceneChanged, msg::RpcEvent, msg::ObjectSpawned, msg::ObjectDestroyed,
    msg::OwnerChanged, msg::ViewStateEvent, msg::RoomList, msg::NickNameChanged, msg::Redirect>;

// Messages with index below this come from clients; the rest come from the server.
inline constexpr std::size_t kFirstServerMessage = 17;

inline bool IsClientMessage(const Message& m) { return m.index() < kFirstServerMessage; }

}  // namespace rooms
