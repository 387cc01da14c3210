#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "kits/rooms/Value.h"

namespace rooms {

class ServerRoom;

// The rooms join-random may pick from (open, visible, a free seat), filed under each
// property they list for matchmaking and under their size, oldest first. A request looks
// only at the rooms filed under the rarest of its expected properties, so thousands of
// rooms of other modes cost it nothing.
class MatchmakingIndex {
public:
    // Files a room afresh after anything that changes whether or how it matches: members,
    // flags, listed properties. A room that is not joinable is left out.
    void Update(ServerRoom& room);
    void Remove(const ServerRoom& room);

    // The oldest room that matches (ServerRoom::MatchesRandomJoin), or null.
    ServerRoom* FindRandom(const PropertyTable& expected, std::uint8_t expectedMaxPlayers) const;

    std::size_t roomCount() const { return filed_.size(); }

    // A key per (size, property) pair; size 0 files a room for requests of any size, no
    // property for requests that expect none. Shared with the cluster's directory.
    static std::string PostingKey(std::uint8_t size, const std::string& property, const Value* value);
    // A value as matchmaking compares it: its wire form, with 0.0 and -0.0 alike.
    static std::string Encode(const Value& value);

private:
    using Postings = std::map<std::uint64_t, ServerRoom*>;  // by creation order

    std::unordered_map<std::string, Postings> postings_;
    std::unordered_map<const ServerRoom*, std::vector<std::string>> filed_;  // the keys a room is under
};

}  // namespace rooms
