/*
 * Files each joinable room under string keys built from size and listed property, and answers a
 * random join by walking one of those lists. Update and Remove keep postings_ and filed_ in step:
 * filed_ remembers the keys a room was put under, so they can be found again after the room has
 * changed.
 */
#include "kits/rooms/MatchmakingIndex.h"

#include "kits/rooms/ServerRoom.h"
#include "kits/rooms/WireWriter.h"

namespace rooms {

std::string MatchmakingIndex::Encode(const Value& value) {
    std::vector<std::uint8_t> encoded;
    const float* f = value.get<float>();
    WireWriter(encoded).Scalar(f && *f == 0.0f ? Value(0.0f) : value);
    return std::string(encoded.begin(), encoded.end());
}

std::string MatchmakingIndex::PostingKey(std::uint8_t size, const std::string& property, const Value* value) {
    std::string key;
    key.push_back(static_cast<char>(size));
    key += property;
    key.push_back('\0');
    if (value) key += Encode(*value);
    return key;
}

void MatchmakingIndex::Update(ServerRoom& room) {
    // Uses the remembered keys, not the current properties, so entries for old values go too.
    Remove(room);
    if (!room.IsJoinable()) return;
    std::vector<std::string> keys;
    const PropertyTable listed = room.ListedProperties();
    // A room for 4 with two listed properties gets six keys: three under size 4 and three under
    // size 0.
    for (std::uint8_t size : {room.maxPlayers(), std::uint8_t{0}}) {
        keys.push_back(PostingKey(size, {}, nullptr));
        for (const auto& [property, value] : listed) keys.push_back(PostingKey(size, property, &value));
    }
    for (const std::string& key : keys) postings_[key][room.creationOrder()] = &room;
    filed_[&room] = std::move(keys);
}

void MatchmakingIndex::Remove(const ServerRoom& room) {
    auto it = filed_.find(&room);
    if (it == filed_.end()) return;
    for (const std::string& key : it->second) {
        auto p = postings_.find(key);
        // Keys repeat when maxPlayers is 0, so the first copy may already have removed the list.
        if (p == postings_.end()) continue;
        p->second.erase(room.creationOrder());
        if (p->second.empty()) postings_.erase(p);
    }
    filed_.erase(it);
}

ServerRoom* MatchmakingIndex::FindRandom(const PropertyTable& expected, std::uint8_t expectedMaxPlayers) const {
    // The shortest list among the expected properties; any one missing means no match.
    const Postings* shortest = nullptr;
    auto consider = [&](const std::string& key) {
        auto it = postings_.find(key);
        if (it == postings_.end()) return false;
        if (!shortest || it->second.size() < shortest->size()) shortest = &it->second;
        return true;
    };
    if (expected.empty()) {
        if (!consider(PostingKey(expectedMaxPlayers, {}, nullptr))) return nullptr;
    }
    for (const auto& [property, value] : expected)
        if (!consider(PostingKey(expectedMaxPlayers, property, &value))) return nullptr;
    // The map is ordered by creation, so the first match is the oldest. Each room is checked in
    // full because only one expected property chose this list.
    for (const auto& [order, room] : *shortest)
        if (room->MatchesRandomJoin(expected, expectedMaxPlayers)) return room;
    return nullptr;
}

}  // namespace rooms
