/*
 * Keeps one room's members, properties and objects consistent as players come and go. Members and
 * objects share one number space: an actor number stays taken while an object's view id falls in
 * its block, so AddMember has to consider both maps. RemoveMember passes on the master role and
 * the leaver's objects, and Snapshot copies the room and its players into the message for a
 * joiner.
 */
#include "kits/rooms/ServerRoom.h"

#include <algorithm>

#include "kits/rooms/Limits.h"
#include "kits/rooms/WireWriter.h"

namespace rooms {

// Bounded in keys and in bytes, so that a join snapshot of a full room always fits a packet.
bool ServerRoom::PropertiesFit(const PropertyTable& table, const PropertyTable& changes) {
    // Merged on a copy so that deletions count: in a table already at the key limit, changes that
    // null one key and add another leave the count unchanged and pass the first test.
    PropertyTable merged = table;
    MergeProperties(merged, changes);
    if (merged.size() > Limits::kMaxPropertiesStored) return false;
    std::vector<std::uint8_t> encoded;
    WireWriter(encoded).Properties(merged);
    return encoded.size() <= Limits::kMaxPropertyBytesStored;
}

ServerRoom::ServerRoom(const msg::CreateRoom& options, std::uint64_t creationOrder, double clockBase)
    : name_(options.name),
      creationOrder_(creationOrder),
      maxPlayers_(static_cast<std::uint8_t>(
          std::clamp<std::size_t>(options.maxPlayers == 0 ? Limits::kMaxPlayersPerRoom : options.maxPlayers, 1,
                                  Limits::kMaxPlayersPerRoom))),
      isOpen_(options.isOpen),
      isVisible_(options.isVisible),
      lobbyKeys_(options.lobbyKeys),
      clockBase_(clockBase) {
    MergeProperties(properties_, options.properties);
}

PropertyTable ServerRoom::ListedProperties() const {
    PropertyTable listed;
    for (const std::string& key : lobbyKeys_) {
        auto it = properties_.find(key);
        if (it != properties_.end()) listed.insert(*it);
    }
    return listed;
}

bool ServerRoom::TouchesListedKeys(const PropertyTable& changes) const {
    return std::any_of(lobbyKeys_.begin(), lobbyKeys_.end(), [&](const std::string& k) { return changes.count(k) > 0; });
}

bool ServerRoom::MatchesRandomJoin(const PropertyTable& expected, std::uint8_t expectedMaxPlayers) const {
    if (!IsJoinable()) return false;
    if (expectedMaxPlayers != 0 && expectedMaxPlayers != maxPlayers_) return false;
    for (const auto& [key, value] : expected) {
        // A property that is set but not listed counts as a mismatch, so a search cannot match on
        // keys the lobby does not show.
        bool listed = std::find(lobbyKeys_.begin(), lobbyKeys_.end(), key) != lobbyKeys_.end();
        auto it = properties_.find(key);
        if (!listed || it == properties_.end() || !(it->second == value)) return false;
    }
    return true;
}

const RoomMember& ServerRoom::AddMember(std::uint32_t peerId, const std::string& nickName) {
    // Player numbers fill gaps from 0: with 0 and 2 present, the next player gets 1.
    std::int32_t number = 0;
    auto taken = [&](std::int32_t n) {
        return std::any_of(members_.begin(), members_.end(),
                           [&](const auto& m) { return m.second.info.playerNumber == n; });
    };
    while (taken(number)) ++number;
    RoomMember member;
    member.peerId = peerId;
    member.joinOrder = nextJoinOrder_++;
    member.info.actorNumber = LowestFreeActor();
    member.info.nickName = nickName;
    member.info.playerNumber = number;
    if (masterActor_ == 0) masterActor_ = member.info.actorNumber;
    return members_.emplace(member.info.actorNumber, std::move(member)).first->second;
}

std::int32_t ServerRoom::LowestFreeActor() const {
    // A number is free when no member has it and no object lives in its id block. With at
    // most kMaxPlayersPerRoom members and kMaxObjectsPerRoom objects, the answer stays
    // below their sum.
    std::vector<bool> taken(Limits::kMaxPlayersPerRoom + Limits::kMaxObjectsPerRoom + 2, false);
    auto mark = [&](std::int64_t n) {
        if (n >= 0 && static_cast<std::size_t>(n) < taken.size()) taken[static_cast<std::size_t>(n)] = true;
    };
    for (const auto& [a, m] : members_) mark(a);
    // Undoes actor * kMaxViewsPerActor + n: if the constant were 1000, view 3007 would mark actor
    // 3, even after that player has left.
    for (const auto& [viewId, o] : objects_) mark(viewId / static_cast<std::int64_t>(Limits::kMaxViewsPerActor));
    // Starts at 1 because 0 in masterActor_ stands for no master.
    std::int32_t n = 1;
    while (taken[static_cast<std::size_t>(n)]) ++n;
    return n;
}

ServerRoom::Departure ServerRoom::RemoveMember(std::int32_t actor) {
    Departure out;
    auto it = members_.find(actor);
    if (it == members_.end()) return out;
    out.member = std::move(it->second);
    // Erased before the search below, so the leaver cannot be chosen as its own successor.
    members_.erase(it);

    if (actor == masterActor_) {
        // The role passes to the longest present.
        auto longest = std::min_element(members_.begin(), members_.end(), [](const auto& a, const auto& b) {
            // Join order decides, not actor number, since numbers are reused: if actor 2 joined
            // fifth and actor 3 third, actor 3 becomes master.
            return a.second.joinOrder < b.second.joinOrder;
        });
        masterActor_ = longest == members_.end() ? 0 : longest->first;
        out.newMaster = masterActor_;
    }
    // When the last member leaves there is no one to take the objects, so they keep their old
    // owner. Otherwise they go to the master, whether or not the role has just moved.
    if (masterActor_ != 0) {
        for (auto& [viewId, object] : objects_) {
            if (object.ownerActor == actor) {
                // The view id stays as it was, so the leaver's actor number remains taken in
                // LowestFreeActor until the object is removed.
                object.ownerActor = masterActor_;
                out.handedOver.push_back(viewId);
            }
        }
    }
    return out;
}

RoomMember* ServerRoom::Member(std::int32_t actor) {
    auto it = members_.find(actor);
    return it == members_.end() ? nullptr : &it->second;
}

bool ServerRoom::MergeRoomProperties(const PropertyTable& changes) {
    if (!PropertiesFit(properties_, changes)) return false;
    MergeProperties(properties_, changes);
    return true;
}

bool ServerRoom::MergePlayerProperties(std::int32_t actor, const PropertyTable& changes) {
    RoomMember* m = Member(actor);
    if (!m || !PropertiesFit(m->info.properties, changes)) return false;
    MergeProperties(m->info.properties, changes);
    return true;
}

const ObjectInfo* ServerRoom::Object(std::int32_t viewId) const {
    auto it = objects_.find(viewId);
    return it == objects_.end() ? nullptr : &it->second;
}

bool ServerRoom::AddObject(const ObjectInfo& object) {
    if (objects_.size() >= Limits::kMaxObjectsPerRoom) return false;
    // emplace leaves an existing entry untouched, so a duplicate view id returns false without
    // replacing the object.
    return objects_.emplace(object.viewId, object).second;
}

msg::JoinedRoom ServerRoom::Snapshot(std::int32_t localActor, bool createdByYou) const {
    msg::JoinedRoom s;
    s.name = name_;
    s.maxPlayers = maxPlayers_;
    s.isOpen = isOpen_;
    s.isVisible = isVisible_;
    s.properties = properties_;
    s.lobbyKeys = lobbyKeys_;
    s.sceneName = sceneName_;
    s.masterActor = masterActor_;
    s.localActor = localActor;
    s.createdByYou = createdByYou;
    // The map is ordered by actor number, so players are listed in that order, not in order of
    // joining.
    for (const auto& [actor, member] : members_) s.players.push_back(member.info);
    s.clockBase = clockBase_;
    return s;
}

void ServerRoom::SetNickName(std::int32_t actor, const std::string& nickName) {
    if (RoomMember* m = Member(actor)) m->info.nickName = nickName;
}

}  // namespace rooms
