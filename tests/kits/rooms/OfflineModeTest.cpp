// Offline mode: the same client operations inside a local one-player room.
#include <gtest/gtest.h>

#include "kits/rooms/StartCountdown.h"
#include "tests/kits/rooms/RoomTestSupport.h"

using namespace rooms;
using namespace rooms::testing;

// Exercises the client with offline mode on, where rooms, properties, objects and calls work
// without a server, and then two helpers that take the time as plain arguments. Offline operations
// return a bool and change the client's state at once, while callbacks such as JoinedRoom are held
// until the next Poll. The tests therefore check the client directly after a call and poll before
// they read those callbacks from solo.seen. The clock and countdown tests pass in literal times,
// so they need neither polling nor sleeping.
TEST(OfflineMode, JoinRandomEntersALocalRoomAtOnceAsMaster) {
    TestClient solo("Solo");
    ASSERT_TRUE(solo.client.SetOfflineMode(true));
    EXPECT_TRUE(solo.client.IsConnected());
    ASSERT_TRUE(solo.client.JoinRandomRoom({{"gameType", Value(1)}}, 4));
    // The room is there before any poll; the callbacks follow on the next one.
    EXPECT_TRUE(solo.client.InRoom());
    EXPECT_TRUE(solo.client.IsMasterClient());
    EXPECT_EQ(solo.client.CurrentRoom()->playerCount(), 1);
    EXPECT_EQ(solo.client.LocalPlayer().playerNumber, 0);
    EXPECT_EQ(solo.client.MasterClient()->nickName, "Solo");
    solo.client.Poll();
    EXPECT_EQ(solo.seen.events, (std::vector<std::string>{"ConnectedToMaster", "JoinedRoom"}));
    // A second join while inside is refused, and nothing changes.
    EXPECT_FALSE(solo.client.JoinRandomRoom({}, 4));
    EXPECT_TRUE(solo.client.InRoom());
}

TEST(OfflineMode, PropertiesCallsAndObjectsWorkInTheLocalRoom) {
    TestClient solo("Solo");
    solo.client.SetOfflineMode(true);
    solo.client.JoinRandomRoom({}, 4);
    solo.client.Poll();
    const std::int32_t me = solo.client.LocalPlayer().actorNumber;

    ASSERT_TRUE(solo.client.SetPlayerProperties(me, {{"PlayerLoadedLevel", Value(true)}}));
    ASSERT_TRUE(solo.client.SetRoomProperties({{"StartTime", Value(1.5f)}}));
    solo.client.Poll();
    ASSERT_EQ(solo.seen.playerChanges.size(), 1u);
    EXPECT_EQ(solo.seen.playerChanges[0].second, (PropertyTable{{"PlayerLoadedLevel", Value(true)}}));
    EXPECT_EQ(solo.seen.roomChanges, (std::vector<PropertyTable>{{{"StartTime", Value(1.5f)}}}));
    EXPECT_EQ(*solo.client.GetPlayer(me)->customProperties.at("PlayerLoadedLevel").get<bool>(), true);

    auto truck = solo.client.Instantiate("Truck_2", {0, 1, 0}, {});
    ASSERT_TRUE(truck);
    EXPECT_TRUE(solo.client.IsMine(truck->viewId));
    EXPECT_TRUE(solo.client.Rpc(truck->viewId, "RespawnPlayer", RpcTarget::All, {}));
    EXPECT_TRUE(solo.client.Rpc(truck->viewId, "RPCFireDummyBullets", RpcTarget::Others, {}));
    EXPECT_TRUE(solo.client.Rpc(truck->viewId, "PickupCollected", RpcTarget::AllViaServer, {Value("Coin")}));
    ASSERT_EQ(solo.seen.calls.size(), 1u);  // "All" at once, "Others" never, via-server on the poll
    solo.client.Poll();
    ASSERT_EQ(solo.seen.calls.size(), 2u);
    EXPECT_EQ(solo.seen.calls[1].method, "PickupCollected");
    // The call that went the long way still names the local player as its sender.
    EXPECT_EQ(solo.seen.calls[1].senderActor, me);

    EXPECT_TRUE(solo.client.Destroy(truck->viewId));
    EXPECT_EQ(solo.client.Object(truck->viewId), nullptr);
    // The optional from Instantiate keeps its view id after Destroy, but the client no longer
    // knows that id, so the call is refused.
    EXPECT_FALSE(solo.client.Rpc(truck->viewId, "RespawnPlayer", RpcTarget::All, {}));
}

TEST(OfflineMode, TheLobbyListsNoRooms) {
    TestClient solo("Solo");
    solo.client.SetOfflineMode(true);
    ASSERT_TRUE(solo.client.JoinLobby());
    solo.client.Poll();
    // Joining the lobby reports a list even when there is nothing to list, so a lobby screen gets
    // its callback offline too.
    ASSERT_EQ(solo.seen.roomLists.size(), 1u);
    EXPECT_TRUE(solo.seen.roomLists[0].empty());
    ASSERT_TRUE(solo.client.LeaveLobby());
    solo.client.Poll();
    EXPECT_EQ(solo.seen.events.back(), "LeftLobby");
}

TEST(OfflineMode, LeaveAndDisconnectEndTheLocalRoom) {
    TestClient solo("Solo");
    solo.client.SetOfflineMode(true);
    solo.client.JoinRandomRoom({}, 4);
    ASSERT_TRUE(solo.client.LeaveRoom());
    EXPECT_FALSE(solo.client.InRoom());
    ASSERT_TRUE(solo.client.JoinRandomRoom({}, 4)) << "back on the master, a new local room can be entered";
    // Disconnecting inside a room ends both the connection and offline mode before any poll; only
    // the callback waits for one.
    solo.client.Disconnect();
    EXPECT_FALSE(solo.client.IsConnected());
    EXPECT_FALSE(solo.client.offlineMode());
    solo.client.Poll();
    EXPECT_EQ(solo.seen.events.back(), "Disconnected:ClientDisconnect");
    // Offline mode is refused while a server connection is open.
    RoomClient online;
    // Nothing needs to listen on this port: no poll follows, and having started to connect is
    // enough for the refusal.
    online.Connect(Endpoint{"127.0.0.1", 1});
    EXPECT_FALSE(online.SetOfflineMode(true));
}

TEST(ClockSync, TrustsTheQuickestRecentReply) {
    ClockSync sync;
    EXPECT_FALSE(sync.hasEstimate());
    sync.AddSample(10.0, 10.2, 105.0);   // slow reply: offset 95.0
    sync.AddSample(11.0, 11.01, 106.0);  // quick reply: offset 106.005 - 11.01
    // Half the round trip of 0.01 is added to the server's time before the arrival time is taken
    // off: 106.005 - 11.01 = 94.995.
    EXPECT_NEAR(sync.offset(), 106.0 + 0.005 - 11.01, 1e-9);
    EXPECT_NEAR(sync.bestRoundTrip(), 0.01, 1e-9);
    for (int i = 0; i < 20; ++i) sync.AddSample(20.0 + i, 20.05 + i, 115.0 + i);  // the quick one ages out
    // The best round trip rises from 0.01 to 0.05, so it is taken over a limited window and not
    // over every sample ever added.
    EXPECT_NEAR(sync.bestRoundTrip(), 0.05, 1e-9);
}

TEST(StartCountdown, ShowsTwoDecimalsAndExpiresOnce) {
    StartCountdown countdown;  // 5 seconds by default
    EXPECT_TRUE(countdown.Begin(100.0, 102.0));  // started two seconds ago: three remain
    EXPECT_EQ(countdown.Update(102.0).text, "Game starts in 3.00 seconds");
    // The end is 100 + 5 = 105, so 0.245 seconds remain; the text rounds this to 0.25 and does not
    // cut it to 0.24.
    EXPECT_EQ(countdown.Update(104.755).text, "Game starts in 0.25 seconds");
    // Reaching the end time exactly already counts as expired, and the caption is empty from that
    // frame on.
    StartCountdown::Frame end = countdown.Update(105.0);
    EXPECT_TRUE(end.expiredNow);
    EXPECT_EQ(end.text, "");
    EXPECT_FALSE(countdown.Update(106.0).expiredNow);
    // A start time already past does not run at all.
    EXPECT_FALSE(countdown.Begin(10.0, 20.0));
}
