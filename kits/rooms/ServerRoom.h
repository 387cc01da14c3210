#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kits/rooms/Messages.h"

namespace rooms {

// One player inside a room on the server, tied to the connection it came from.
struct RoomMember {
    std::uint32_t peerId = 0;
    std::uint64_t joinOrder = 0;  // grows with every join: the smallest is the longest present
    PlayerInfo info;
};

// The server's state of one room: its options and properties, its members, and the
// networked objects that live in it. Pure bookkeeping; the server sends the messages.
class ServerRoom {
public:
    // `clockBase`: the server clock's reading at which the room's own clock reads 0.
    ServerRoom(const msg::CreateRoom& options, std::uint64_t creationOrder, double clockBase = 0);

    const std::string& name() const { return name_; }
    std::uint64_t creationOrder() const { return creationOrder_; }
    std::uint8_t maxPlayers() const { return maxPlayers_; }
    bool isOpen() const { return isOpen_; }
    bool isVisible() const { return isVisible_; }
    void SetFlags(bool open, bool visible) { isOpen_ = open; isVisible_ = visible; }
    const PropertyTable& properties() const { return properties_; }
    const std::vector<std::string>& lobbyKeys() const { return lobbyKeys_; }
    // The properties listed for matchmaking, as the room list shows them.
    PropertyTable ListedProperties() const;
    // Whether `changes` touches a key listed for matchmaking (only the master may).
    bool TouchesListedKeys(const PropertyTable& changes) const;
    // The room's clock: seconds since the room was created, given the server clock. A
    // float of it (as "StartTime" is stored) keeps millisecond steps for hours, however
    // long the server has been up.
    double clockBase() const { return clockBase_; }
    double RoomTime(double serverClock) const { return serverClock - clockBase_; }
    const std::string& sceneName() const { return sceneName_; }
    void SetScene(std::string scene) { sceneName_ = std::move(scene); }
    std::int32_t masterActor() const { return masterActor_; }

    bool IsFull() const { return members_.size() >= maxPlayers_; }
    bool IsEmpty() const { return members_.empty(); }
    std::size_t memberCount() const { return members_.size(); }

    // Open, visible and with a free seat.
    bool IsJoinable() const { return isOpen_ && isVisible_ && !IsFull(); }
    // Join-random test: joinable, the expected size (0: any), and every expected property
    // listed for matchmaking and equal.
    bool MatchesRandomJoin(const PropertyTable& expected, std::uint8_t expectedMaxPlayers) const;

    // Adds a player with the lowest free actor number and the lowest free player number;
    // the first player becomes master client. Actor numbers are reused once a leaver's
    // number owns no object any more, so that object ids (actor * kMaxViewsPerActor + n)
    // stay in range however many players come and go.
    const RoomMember& AddMember(std::uint32_t peerId, const std::string& nickName);

    struct Departure {
        RoomMember member;
        std::int32_t newMaster = 0;              // 0: the master did not change
        std::vector<std::int32_t> handedOver;    // views whose owner became the master
    };
    // Removes a player. A leaving master hands the role to the longest-present player; the
    // leaver's objects pass to the (new) master client.
    Departure RemoveMember(std::int32_t actor);

    RoomMember* Member(std::int32_t actor);
    const std::map<std::int32_t, RoomMember>& members() const { return members_; }

    // Whether `changes` merged into `table` stays within the stored-table limits.
    static bool PropertiesFit(const PropertyTable& table, const PropertyTable& changes);
    // Merges property changes; false (and nothing changed) when the result would not fit.
    bool MergeRoomProperties(const PropertyTable& changes);
    bool MergePlayerProperties(std::int32_t actor, const PropertyTable& changes);

    const ObjectInfo* Object(std::int32_t viewId) const;
    bool AddObject(const ObjectInfo& object);  // false when full or the id is taken
    void RemoveObject(std::int32_t viewId) { objects_.erase(viewId); }
    const std::map<std::int32_t, ObjectInfo>& objects() const { return objects_; }

    msg::JoinedRoom Snapshot(std::int32_t localActor, bool createdByYou) const;
    void SetNickName(std::int32_t actor, const std::string& nickName);

private:
    std::int32_t LowestFreeActor() const;

    std::string name_;
    std::uint64_t creationOrder_;
    std::uint8_t maxPlayers_;
    bool isOpen_;
    bool isVisible_;
    PropertyTable properties_;
    std::vector<std::string> lobbyKeys_;
    std::string sceneName_;
    double clockBase_;
    std::uint64_t nextJoinOrder_ = 1;
    std::int32_t masterActor_ = 0;
    std::map<std::int32_t, RoomMember> members_;
    std::map<std::int32_t, ObjectInfo> objects_;
};

}  // namespace rooms
