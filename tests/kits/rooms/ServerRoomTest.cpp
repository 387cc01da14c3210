// The server's bookkeeping of rooms without a network: actor numbers, the master role, and
// the matchmaking index that join-random searches.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kits/rooms/Limits.h"
#include "kits/rooms/MatchmakingIndex.h"
#include "kits/rooms/ServerRoom.h"

using namespace rooms;

namespace {

// Each actor has its own block of view ids: object n of actor 2 gets 2 * kMaxViewsPerActor + n.
// The id therefore keeps naming its creator's block even after ownerActor has changed.
ObjectInfo ObjectOf(std::int32_t actor, std::int32_t n) {
    ObjectInfo o;
    o.viewId = actor * static_cast<std::int32_t>(Limits::kMaxViewsPerActor) + n;
    o.ownerActor = o.creatorActor = actor;
    o.templateName = "Truck_1";
    return o;
}

TEST(ServerRoom, ChurnedJoinsReuseActorNumbersSoObjectIdsStayInRange) {
    ServerRoom room(msg::CreateRoom{"Room 1", 4, true, true, {}, {}}, 1);
    ASSERT_EQ(room.AddMember(1, "Host").info.actorNumber, 1);
    // A leaver's truck stays (handed to the master), and keeps its id block taken.
    const std::int32_t bo = room.AddMember(2, "Bo").info.actorNumber;
    ASSERT_TRUE(room.AddObject(ObjectOf(bo, 1)));
    room.RemoveMember(bo);
    // Only the owner changes to the host. The view id stays in Bo's block, which is why his number
    // must not be given out yet.
    EXPECT_EQ(room.Object(ObjectOf(bo, 1).viewId)->ownerActor, 1);

    std::int32_t highest = 0;
    // If numbers only counted up, the last joiner would get 30002 and its view ids would grow to
    // match.
    for (int i = 0; i < 30000; ++i) {
        const std::int32_t actor = room.AddMember(100 + static_cast<std::uint32_t>(i), "Churn").info.actorNumber;
        highest = std::max(highest, actor);
        EXPECT_NE(actor, bo) << "an id block with a live object is not handed out again";
        room.RemoveMember(actor);
    }
    // The host holds 1 and Bo's truck blocks 2, so each joiner gets 3 and frees it again on
    // leaving.
    EXPECT_EQ(highest, 3);
    // Once the truck is gone, its number is free again.
    room.RemoveObject(ObjectOf(bo, 1).viewId);
    // Both 2 and 3 are free now, and the lower one is taken.
    EXPECT_EQ(room.AddMember(9, "Late").info.actorNumber, bo);
}

TEST(ServerRoom, TheMasterRolePassesToTheLongestPresentNotTheLowestNumber) {
    ServerRoom room(msg::CreateRoom{"Room 1", 4, true, true, {}, {}}, 1);
    room.AddMember(1, "Ann");                              // 1, master
    const std::int32_t bo = room.AddMember(2, "Bo").info.actorNumber;   // 2
    const std::int32_t cy = room.AddMember(3, "Cy").info.actorNumber;   // 3
    room.RemoveMember(bo);
    const std::int32_t di = room.AddMember(4, "Di").info.actorNumber;   // reuses 2, joined last
    ASSERT_EQ(di, bo);
    // Left are Cy with number 3 and Di with the reused 2. Going by the lowest number would pick
    // Di, who joined last.
    EXPECT_EQ(room.RemoveMember(1).newMaster, cy);
}

// ---- matchmaking -------------------------------------------------------------------------

class Matchmaking : public ::testing::Test {
protected:
    // Adds a room with its host already in it and files it in the index. The reference stays valid
    // while more rooms are added, because the vector holds pointers and only those move.
    ServerRoom& Add(int gameType, std::uint8_t size = 4, bool listed = true) {
        msg::CreateRoom options{"Room " + std::to_string(rooms.size()), size, true, true, {{"gameType", Value(gameType)}},
                                {}};
        // The room has its gameType either way; naming the key here is what lets matchmaking
        // search by it.
        if (listed) options.lobbyKeys = {"gameType"};
        rooms.push_back(std::make_unique<ServerRoom>(options, rooms.size() + 1));
        ServerRoom& room = *rooms.back();
        room.AddMember(static_cast<std::uint32_t>(rooms.size()), "Host");
        index.Update(room);
        return room;
    }
    const ServerRoom* Find(int gameType, std::uint8_t size = 4) {
        return index.FindRandom({{"gameType", Value(gameType)}}, size);
    }

    std::vector<std::unique_ptr<ServerRoom>> rooms;
    // Does not follow changes to a room by itself: the tests call Update after each one.
    MatchmakingIndex index;
};

TEST_F(Matchmaking, JoinRandomTakesTheOldestRoomThatMatches) {
    // Types 1, 2 and 3 take turns, 100 rooms each, so the oldest of type 1 is rooms[0] and the
    // oldest of type 2 is rooms[1].
    for (int i = 0; i < 300; ++i) Add(1 + i % 3);
    const ServerRoom& firstRace = *rooms[0];
    const ServerRoom& firstLastMan = *rooms[1];
    Add(7, 4, false);  // not listed for matchmaking: never found by it
    Add(5, 8);         // another size

    struct Case {
        PropertyTable expected;
        std::uint8_t size;
        const ServerRoom* found;
    };
    // All expected properties have to match: gameType 1 together with a map finds nothing, as no
    // room has a map. An empty table asks for nothing, so the oldest room of that size wins.
    const Case cases[] = {
        {{{"gameType", Value(1)}}, 4, &firstRace},
        {{{"gameType", Value(2)}}, 4, &firstLastMan},
        {{{"gameType", Value(2)}}, 0, &firstLastMan},  // any size
        {{{"gameType", Value(7)}}, 4, nullptr},
        {{{"gameType", Value(5)}}, 4, nullptr},
        {{{"gameType", Value(5)}}, 8, rooms.back().get()},
        {{{"gameType", Value(1.0f)}}, 4, nullptr},  // another kind of value
        {{{"gameType", Value(1)}, {"map", Value(2)}}, 4, nullptr},
        {{}, 4, &firstRace},
    };
    // Compares addresses, so another room with equal properties does not pass for the oldest one.
    for (const Case& c : cases) EXPECT_EQ(index.FindRandom(c.expected, c.size), c.found) << ToString(c.expected);
}

TEST_F(Matchmaking, FullClosedAndHiddenRoomsLeaveTheIndexAndComeBack) {
    ServerRoom& a = Add(1);
    ServerRoom& b = Add(1);
    // Three guests and the host fill the four places.
    for (std::uint32_t p = 10; p < 13; ++p) a.AddMember(p, "Guest");
    index.Update(a);
    EXPECT_EQ(Find(1), &b) << "a full room is skipped";
    // Takes out the member with the highest actor number, a guest, which opens one place.
    a.RemoveMember(a.members().rbegin()->first);
    index.Update(a);
    // Room a is found before b again: coming back restores its place by age and does not put it at
    // the end.
    EXPECT_EQ(Find(1), &a);

    // Each room loses a different flag, so either one alone must be enough to keep a room from
    // being found.
    a.SetFlags(false, true);
    index.Update(a);
    b.SetFlags(true, false);
    index.Update(b);
    EXPECT_EQ(Find(1), nullptr);
    b.SetFlags(true, true);
    index.Update(b);
    EXPECT_EQ(Find(1), &b);

    // A relabelled room is found under its new value only.
    ASSERT_TRUE(b.MergeRoomProperties({{"gameType", Value(3)}}));
    index.Update(b);
    EXPECT_EQ(Find(1), nullptr);
    EXPECT_EQ(Find(3), &b);
    index.Remove(b);
    EXPECT_EQ(Find(3), nullptr);
    // Room b was removed by hand, while a is still out because of its flag, so neither is counted.
    EXPECT_EQ(index.roomCount(), 0u);
}

}  // namespace
