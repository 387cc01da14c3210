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
    PlayerInfo info;
};

// The server's state of one room: its options and properties, its members, and the
// networked objects that live in it. Pure bookkeeping; the server sends the messages.
class ServerRoom {
public:
    ServerRoom(const msg::CreateRoom& options, std::uint64_t creationOrder);

    const std::string& name() const { return name_; }
    std::uint64_t creationOrder() const { return creationOrder_; }
    std::uint8_t maxPlayers() const { return maxPlayers_; }
    bool isOpen() const { return isOpen_; }
    bool isVisible() const { return isVisible_; }
    void SetFlags(bool open, bool visible) { isOpen_ = open; isVisible_ = visible; }
    const PropertyTable& properties() const { return properties_; }
    // The properties listed for matchmaking, as the room list shows them.
    PropertyTable ListedProperties() const;
    const std::string& sceneName() const { return sceneName_; }
    void SetScene(std::string scene) { sceneName_ = std::move(scene); }
    std::int32_t masterActor() const { return masterActor_; }

    bool IsFull() const { return members_.size() >= maxPlayers_; }
    bool IsEmpty() const { return members_.empty(); }
    std::size_t memberCount() const { return members_.size(); }

    // Join-random test: open, visible, not full, the expected size (0: any), and every
    // expected property listed for matchmaking and equal.
    bool MatchesRandomJoin(const PropertyTable& expected, std::uint8_t expectedMaxPlayers) const;

    // Adds a player with the next actor number and the lowest free player number; the
    // first player becomes master client.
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

private:
    std::string name_;
    std::uint64_t creationOrder_;
    std::uint8_t maxPlayers_;
    bool isOpen_;
    bool isVisible_;
    PropertyTable properties_;
    std::vector<std::string> lobbyKeys_;
    std::string sceneName_;
    std::int32_t nextActor_ = 1;
    std::int32_t masterActor_ = 0;
    std::map<std::int32_t, RoomMember> members_;
    std::map<std::int32_t, ObjectInfo> objects_;
};

}  // namespace rooms
