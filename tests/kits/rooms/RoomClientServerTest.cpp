// Several room clients in one process against an in-process server on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "kits/rooms/Limits.h"
#include "kits/rooms/StartCountdown.h"
#include "tests/kits/rooms/RoomTestSupport.h"

using namespace rooms;
using namespace rooms::testing;

namespace {

// Runs real room clients against a server thread in the same process, covering matchmaking, shared
// properties, remote calls, clocks, the master role and bad input. The fixture starts a fresh
// server for each of its tests; a test then connects clients, brings them into rooms through
// JoinOrCreate or FillOneRoom, acts on one client and waits with PumpUntil until the effect shows
// on the others. What a client was told is read from its seen record. RawPeer sends messages
// directly, past the client's own checks, to show what the server itself refuses. The
// RoomServerAlone tests start their own server with other limits.
class RoomsOnLoopback : public ::testing::Test, protected ClientPool {
protected:
    void SetUp() override {
        RoomServerConfig config;
        config.host = "127.0.0.1";
        // Port 0 lets the system choose a free port, so test runs do not collide; the real number
        // is read from server->port() after Start.
        config.port = 0;
        // A short interval keeps the lobby test quick, since it has to wait for room lists to be
        // sent.
        config.roomListInterval = 0.05;
        server = std::make_unique<RoomServerThread>(config);
        ASSERT_TRUE(server->Start());
    }

    // Returns when the client is ready for matchmaking. An ASSERT leaves only this helper, so
    // after a failed connect the failure is recorded and the calling test continues.
    void Connect(TestClient& c) {
        ASSERT_TRUE(c.client.Connect(Endpoint{"127.0.0.1", server->port()}));
        ASSERT_TRUE(PumpUntil(All(), [&] { return c.client.IsConnectedAndReady(); }));
    }

    // The lobby's way in: join a random room of the mode, or create one when none matches.
    void JoinOrCreate(TestClient& c, int gameType) {
        // Old events must go first, or a JoinRandomFailed from an earlier attempt would end the
        // wait below at once. Event counts in the tests therefore start at the client's latest
        // JoinOrCreate.
        c.seen.events.clear();
        ASSERT_TRUE(c.client.JoinRandomRoom({{"gameType", Value(gameType)}}, 4));
        // Either outcome ends the wait: the client is in a room, or it was told that none matched
        // and goes on to create one.
        ASSERT_TRUE(PumpUntil(All(), [&] { return c.client.InRoom() || c.seen.Count("JoinRandomFailed"); }));
        if (c.client.InRoom()) return;
        RoomOptions options;
        options.maxPlayers = 4;
        // The mode is stored in the new room and also listed for the lobby, so the next client
        // that asks for the same gameType lands here.
        options.customRoomProperties = {{"gameType", Value(gameType)}};
        options.customRoomPropertiesForLobby = {"gameType"};
        ASSERT_TRUE(c.client.CreateRoom("Room " + std::to_string(roomNames(rng)), options));
        ASSERT_TRUE(PumpUntil(All(), [&] { return c.client.InRoom(); }));
    }

    // Four connected clients in one room, the first of them master.
    void FillOneRoom() {
        // Each client is inside the room before the next one is added. Ann therefore creates the
        // room, and clients[0] to clients[3] are Ann, Bo, Cy and Di in joining order, which the
        // tests rely on.
        for (const char* nick : {"Ann", "Bo", "Cy", "Di"}) {
            TestClient& c = AddClient(nick);
            Connect(c);
            JoinOrCreate(c, 1);
        }
        // A joiner can be in the room before the others have heard of it, so this waits until all
        // four clients count four players.
        ASSERT_TRUE(PumpUntil(All(), [&] {
            return std::all_of(clients.begin(), clients.end(),
                               [](auto& c) { return c->client.CurrentRoom()->playerCount() == 4; });
        }));
    }

    // Waits for the object to appear on every client, so that a call made on it afterwards finds
    // its target at each receiver.
    std::int32_t SpawnTruck(TestClient& owner) {
        auto obj = owner.client.Instantiate("Truck_1", {1, 2, 3}, {0, 0, 0, 1});
        EXPECT_TRUE(obj.has_value());
        PumpUntil(All(), [&] {
            return std::all_of(clients.begin(), clients.end(),
                               [&](auto& c) { return c->client.Object(obj->viewId) != nullptr; });
        });
        return obj ? obj->viewId : 0;
    }

    std::unique_ptr<RoomServerThread> server;
    // The fixed seed makes every test draw the same sequence of room names on each run.
    std::mt19937 rng{7};
    std::uniform_int_distribution<int> roomNames{1000, 9999};
};

TEST_F(RoomsOnLoopback, JoinRandomMatchesTheModeAndFourFillARoom) {
    TestClient& racer = AddClient("Racer");
    Connect(racer);
    JoinOrCreate(racer, 1);
    // The server has no rooms yet, so the random join must fail with this code before the racer
    // creates one and becomes its master.
    EXPECT_EQ(racer.seen.lastJoinRandomFailure, ErrorCode::kNoRandomMatchFound);
    EXPECT_TRUE(racer.client.IsMasterClient());

    // Another mode never lands in the race room.
    TestClient& lastMan = AddClient("LastMan");
    Connect(lastMan);
    JoinOrCreate(lastMan, 2);
    EXPECT_NE(lastMan.client.CurrentRoom()->name, racer.client.CurrentRoom()->name);
    EXPECT_EQ(*lastMan.client.CurrentRoom()->customProperties.at("gameType").get<std::int32_t>(), 2);

    std::vector<TestClient*> joiners;
    for (const char* nick : {"B", "C", "D", "E"}) {
        TestClient& c = AddClient(nick);
        Connect(c);
        JoinOrCreate(c, 1);
        // The pool holds its clients by pointer, so these addresses stay valid while further
        // clients are added.
        joiners.push_back(&c);
    }
    const std::string raceRoom = racer.client.CurrentRoom()->name;
    // Racer, B, C and D make up the four players the room allows.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(joiners[i]->client.CurrentRoom()->name, raceRoom);
    // The fifth race player finds the room full and opens a new one, becoming its master.
    EXPECT_NE(joiners[3]->client.CurrentRoom()->name, raceRoom);
    EXPECT_TRUE(joiners[3]->client.IsMasterClient());
    // The racer learns of the joins through its own messages, so its player count needs a wait
    // before the list below is read.
    EXPECT_TRUE(PumpUntil(All(), [&] { return racer.client.CurrentRoom()->playerCount() == 4; }));

    // Actor and player numbers are assigned per room, players see each other's nick names.
    std::vector<int> numbers;
    for (const Player* p : racer.client.PlayerList()) numbers.push_back(p->playerNumber);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(racer.seen.Count("PlayerEntered:B"), 1);
    // Actor numbers start at 1 and player numbers at 0, so the room's first player is actor 1 with
    // player number 0.
    EXPECT_EQ(joiners[0]->client.GetPlayer(1)->nickName, "Racer");
}

TEST_F(RoomsOnLoopback, ClosedOrHiddenRoomsAreNotJoinedAtRandom) {
    TestClient& host = AddClient("Host");
    Connect(host);
    JoinOrCreate(host, 1);
    ASSERT_TRUE(host.client.SetRoomOpen(false));
    // The room must be known as closed before the late client asks, or it could still be matched
    // to it.
    ASSERT_TRUE(PumpUntil(All(), [&] { return !host.client.CurrentRoom()->isOpen; }));

    TestClient& late = AddClient("Late");
    Connect(late);
    // The host's room has the same mode and three free places, so being closed is the one thing
    // that keeps the late client out.
    JoinOrCreate(late, 1);
    EXPECT_NE(late.client.CurrentRoom()->name, host.client.CurrentRoom()->name);
    // Only the master client may close a room.
    EXPECT_FALSE(AddClient("x").client.SetRoomOpen(false));
}

TEST_F(RoomsOnLoopback, TheLobbyListsVisibleRoomsWithTheirListedProperties) {
    TestClient& watcher = AddClient("Watcher");
    Connect(watcher);
    ASSERT_TRUE(watcher.client.JoinLobby());
    // The first list is awaited before any room is made, which proves that an empty lobby is
    // reported too.
    ASSERT_TRUE(PumpUntil(All(), [&] { return watcher.seen.roomLists.size() == 1; }));
    EXPECT_TRUE(watcher.seen.roomLists[0].empty());

    TestClient& host = AddClient("Host");
    Connect(host);
    RoomOptions listed;
    // The second key is stored in the room but not listed for the lobby, so the watcher must not
    // see it.
    listed.customRoomProperties = {{"gameType", Value(2)}, {"secret", Value(7)}};
    listed.customRoomPropertiesForLobby = {"gameType"};
    ASSERT_TRUE(host.client.CreateRoom("Room 2222", listed));
    TestClient& hider = AddClient("Hider");
    Connect(hider);
    RoomOptions hidden;
    hidden.isVisible = false;
    ASSERT_TRUE(hider.client.CreateRoom("Room 3333", hidden));
    ASSERT_TRUE(PumpUntil(All(), [&] {
        return host.client.InRoom() && hider.client.InRoom() && !watcher.client.RoomList().empty();
    }));
    // A room that wrongly appears cannot be waited for, so this leaves time for a few more lists
    // before checking that the hidden one is still absent.
    PumpFor(All(), 0.15);
    ASSERT_EQ(watcher.client.RoomList().size(), 1u);
    const RoomInfo& room = watcher.client.RoomList()[0];
    EXPECT_EQ(room.name, "Room 2222");
    EXPECT_EQ(room.playerCount, 1);
    // The options above set no player limit, so this is the default from RoomOptions.
    EXPECT_EQ(room.maxPlayers, 4);
    EXPECT_TRUE(room.isOpen);
    EXPECT_EQ(room.customProperties, (PropertyTable{{"gameType", Value(2)}})) << "only listed keys are shown";

    // Joining a room leaves the lobby.
    ASSERT_TRUE(watcher.client.JoinRandomRoom({{"gameType", Value(2)}}, 4));
    ASSERT_TRUE(PumpUntil(All(), [&] { return watcher.client.InRoom(); }));
    EXPECT_FALSE(watcher.client.InLobby());
    EXPECT_EQ(watcher.seen.Count("LeftLobby"), 1);
}

TEST_F(RoomsOnLoopback, PropertyChangesReachEveryoneWithTheChangedKeys) {
    FillOneRoom();
    TestClient& ann = *clients[0];
    TestClient& bo = *clients[1];

    ASSERT_TRUE(bo.client.SetPlayerProperties(bo.client.LocalPlayer().actorNumber,
                                              {{"IsPlayerReady", Value(true)}, {"PlayerCountry", Value("PK")}}));
    ASSERT_TRUE(bo.client.SetPlayerProperties(bo.client.LocalPlayer().actorNumber, {{"IsPlayerReady", Value(false)}}));
    ASSERT_TRUE(ann.client.SetRoomProperties({{"StartTime", Value(12.5f)}}));
    // The counts are checked on all four clients, so a change is also reported to the one who made
    // it: Bo sees his two and Ann her one.
    ASSERT_TRUE(PumpUntil(All(), [&] {
        return std::all_of(clients.begin(), clients.end(),
                           [](auto& c) { return c->seen.playerChanges.size() == 2 && c->seen.roomChanges.size() == 1; });
    }));

    const std::int32_t boActor = bo.client.LocalPlayer().actorNumber;
    for (auto& c : clients) {
        // Each change arrives with just its keys; the stored table holds the merge.
        EXPECT_EQ(c->seen.playerChanges[0].first, boActor);
        // The first change carried two keys and the second only one; a server that sent the whole
        // table each time would fail the next check.
        EXPECT_EQ(c->seen.playerChanges[0].second.size(), 2u);
        EXPECT_EQ(c->seen.playerChanges[1].second, (PropertyTable{{"IsPlayerReady", Value(false)}}));
        const Player* seenBo = c->client.GetPlayer(boActor);
        EXPECT_EQ(seenBo->customProperties,
                  (PropertyTable{{"IsPlayerReady", Value(false)}, {"PlayerCountry", Value("PK")}}));
        EXPECT_EQ(c->seen.roomChanges[0], (PropertyTable{{"StartTime", Value(12.5f)}}));
        EXPECT_EQ(*c->client.CurrentRoom()->customProperties.at("StartTime").get<float>(), 12.5f);
    }
    // The setter's own LocalPlayer must hold the merged table as well, not just the entry in the
    // player list.
    EXPECT_EQ(*bo.client.LocalPlayer().customProperties.at("PlayerCountry").get<std::string>(), "PK");

    // A null value removes the key everywhere.
    ASSERT_TRUE(ann.client.SetRoomProperties({{"StartTime", Value()}}));
    ASSERT_TRUE(PumpUntil(All(), [&] {
        return std::all_of(clients.begin(), clients.end(),
                           [](auto& c) { return c->client.CurrentRoom()->customProperties.count("StartTime") == 0; });
    }));
}

TEST_F(RoomsOnLoopback, PropertiesSetBeforeJoiningAreSentWithTheJoin) {
    TestClient& host = AddClient("Host");
    Connect(host);
    JoinOrCreate(host, 1);
    TestClient& guest = AddClient("Guest");
    Connect(guest);
    // Outside a room there is nobody to tell, so the client keeps the property and hands it over
    // when it joins.
    ASSERT_TRUE(guest.client.SetPlayerProperties(guest.client.LocalPlayer().actorNumber, {{"PlayerCountry", Value("NO")}}));
    JoinOrCreate(guest, 1);
    // Read again after the join, because actor numbers are given out per room and the earlier one
    // may no longer hold.
    const std::int32_t g = guest.client.LocalPlayer().actorNumber;
    EXPECT_EQ(*guest.client.GetPlayer(g)->customProperties.at("PlayerCountry").get<std::string>(), "NO");
    // The host hears of the guest a little later; until then GetPlayer gives null, hence the check
    // before the properties are read.
    ASSERT_TRUE(PumpUntil(All(), [&] {
        const Player* seen = host.client.GetPlayer(g);
        return seen && seen->customProperties.count("PlayerCountry");
    }));
}

TEST_F(RoomsOnLoopback, ScoresAreKeptInTheScoreProperty) {
    FillOneRoom();
    TestClient& cy = *clients[2];
    const std::int32_t me = cy.client.LocalPlayer().actorNumber;
    ASSERT_TRUE(cy.client.SetScore(me, 0));
    // The zero has to be stored before the addition, so that it starts from a known score and 0 +
    // 4 gives 4 on every client.
    ASSERT_TRUE(PumpUntil(All(), [&] { return cy.client.LocalPlayer().customProperties.count("score"); }));
    ASSERT_TRUE(cy.client.AddScore(me, 4));
    ASSERT_TRUE(PumpUntil(All(), [&] {
        return std::all_of(clients.begin(), clients.end(),
                           [&](auto& c) { return RoomClient::GetScore(*c->client.GetPlayer(me)) == 4; });
    }));
}

TEST_F(RoomsOnLoopback, RemoteCallsRunWhereTheirTargetSays) {
    FillOneRoom();
    TestClient& ann = *clients[0];
    const std::int32_t truck = SpawnTruck(ann);
    const std::vector<Value> shot{Value(Vec3{1, 2, 3}), Value(Quat{0, 1, 0, 0})};

    ASSERT_TRUE(ann.client.Rpc(truck, "RPCFireDummyMissile", RpcTarget::Others, shot));
    ASSERT_TRUE(ann.client.Rpc(truck, "TakeDamage", RpcTarget::All,
                               {Value(20.0f), Value(3.5f), Value(PlayerRef{2})}));
    // A call to everyone runs on the sender at once, before any poll.
    ASSERT_EQ(ann.seen.calls.size(), 1u);
    EXPECT_EQ(ann.seen.calls[0].method, "TakeDamage");

    ASSERT_TRUE(PumpUntil(All(), [&] {
        // Ann is skipped because she gets only her own copy of the second call, while the other
        // three receive both.
        return std::all_of(clients.begin() + 1, clients.end(), [](auto& c) { return c->seen.calls.size() == 2; });
    }));
    // Leaves time for a stray copy of the first call to come back to Ann; without it the next
    // check could pass too early.
    PumpFor(All(), 0.05);
    EXPECT_EQ(ann.seen.calls.size(), 1u) << "an 'others' call must not run on the sender";
    for (auto it = clients.begin() + 1; it != clients.end(); ++it) {
        const auto& calls = (*it)->seen.calls;
        // The two calls have different targets but one sender, and must still arrive in the order
        // they were sent.
        EXPECT_EQ(calls[0].method, "RPCFireDummyMissile");
        EXPECT_EQ(calls[0].args, shot);
        EXPECT_EQ(calls[0].senderActor, ann.client.LocalPlayer().actorNumber);
        // A player reference must arrive as the same typed value and not as a bare number.
        EXPECT_EQ(calls[1].args[2], Value(PlayerRef{2}));
        // Every receiver sees the timestamp the sender stamped, the sender's own copy too.
        EXPECT_DOUBLE_EQ(calls[1].timestamp, ann.seen.calls[0].timestamp);
    }
}

TEST_F(RoomsOnLoopback, CallsThroughTheServerArriveInOneOrderEverywhere) {
    FillOneRoom();
    std::vector<std::int32_t> trucks;
    // The truck at index i belongs to the client at index i, so below each client calls on its own
    // object.
    for (auto& c : clients) trucks.push_back(SpawnTruck(*c));

    // All four send interleaved bursts; the server decides one order and everybody,
    // the senders included, applies that order.
    for (int round = 0; round < 25; ++round) {
        // The argument is unique to each call: client 2 in round 7 sends 207. Two swapped calls
        // therefore always show up when the lists are compared.
        for (std::size_t i = 0; i < clients.size(); ++i)
            clients[i]->client.Rpc(trucks[i], "RPCAddMissilePickup", RpcTarget::AllViaServer,
                                   {Value(static_cast<std::int32_t>(i * 100 + round))});
        // Polling only every fifth round lets calls pile up into bursts, so that the four senders
        // compete at the server.
        if (round % 5 == 0) for (auto& c : clients) c->client.Poll();
    }
    ASSERT_TRUE(PumpUntil(All(), [&] {
        // Four clients times 25 rounds make 100 calls, and each client must get all of them, its
        // own included.
        return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->seen.calls.size() == 100; });
    }));
    auto order = [](const TestClient& c) {
        std::vector<std::int32_t> values;
        for (const auto& call : c.seen.calls) values.push_back(*call.args[0].get<std::int32_t>());
        return values;
    };
    // Which order the server picks is not fixed, so the lists are compared with the first client's
    // and not with an expected one.
    for (auto& c : clients) EXPECT_EQ(order(*c), order(*clients[0]));
}

TEST_F(RoomsOnLoopback, ServerTimeAgreesAcrossClients) {
    FillOneRoom();
    PumpFor(All(), 0.6);  // the first clock pings
    ASSERT_TRUE(PumpUntil(All(), [&] {
        // A round trip above zero means that at least one clock reply has arrived; before that the
        // server time would be no real estimate.
        return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->client.roundTripTime() > 0; });
    }));
    std::vector<double> times;
    for (auto& c : clients) times.push_back(c->client.ServerTime());
    // inside a room the clock counts from the room's creation
    ASSERT_NE(clients[0]->client.CurrentRoom(), nullptr);
    // The base is subtracted to put the server's clock on the room's scale: a server time of 50 in
    // a room with base 42 is 8.
    const double serverNow = server->Now() - clients[0]->client.CurrentRoom()->clockBase;
    // An estimate from a ping can be off by at most half its round trip; on a busy machine the
    // quickest round trip may itself take milliseconds.
    double worstHalfTrip = 0;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const double halfTrip = clients[i]->client.roundTripTime() / 2;
        worstHalfTrip = std::max(worstHalfTrip, halfTrip);
        // The fixed 10 ms allow for delays between reading the clocks. With a round trip of 4 ms,
        // an estimate may be off by 12 ms.
        EXPECT_NEAR(times[i], serverNow, 0.010 + halfTrip) << "client " << i;
    }
    auto [lo, hi] = std::minmax_element(times.begin(), times.end());
    // Two clients can err in opposite directions, so the spread may be twice the worst half trip:
    // with 2 ms that gives a limit of 14 ms.
    EXPECT_LT(*hi - *lo, 0.010 + 2 * worstHalfTrip);
}

TEST_F(RoomsOnLoopback, TheStartCountdownExpiresOnEveryClientInTheSameFrame) {
    FillOneRoom();
    PumpFor(All(), 0.6);  // let the clocks settle as they would during loading
    // The master publishes the start as a float, as the match manager does.
    ASSERT_TRUE(clients[0]->client.SetRoomProperties(
        {{"StartTime", Value(static_cast<float>(clients[0]->client.ServerTime()))}}));

    // One second in place of the default five keeps the test short.
    std::vector<StartCountdown> countdowns(clients.size(), StartCountdown(1.0));
    // Here -1 means not yet expired; the loop runs on while any client still has it.
    std::vector<int> expiredAtFrame(clients.size(), -1);
    std::vector<std::string> captions(clients.size());
    const auto frame = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    // The loop ends after 180 frames of about 16.7 ms, or three seconds, so a countdown that never
    // expires fails the test and does not hang it.
    for (int f = 0; f < 180 && std::count(expiredAtFrame.begin(), expiredAtFrame.end(), -1) > 0; ++f) {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            RoomClient& c = clients[i]->client;
            c.Poll();
            auto& changes = clients[i]->seen.roomChanges;
            if (!changes.empty() && changes.back().count("StartTime")) {
                // Each client counts from the shared start time on its own estimate of the server
                // clock. A change that arrives late shortens the countdown and does not move its
                // end.
                countdowns[i].Begin(*changes.back().at("StartTime").get<float>(), c.ServerTime());
                // Clearing the changes makes Begin run once per published start; otherwise it
                // would start the countdown again on every frame.
                changes.clear();
            }
            StartCountdown::Frame shown = countdowns[i].Update(c.ServerTime());
            // The caption is empty once the countdown expires, so the last one actually shown is
            // kept for the check at the end.
            if (!shown.text.empty()) captions[i] = shown.text;
            if (shown.expiredNow) expiredAtFrame[i] = f;
        }
        next += frame;
        // Sleeping until a fixed point in time, not for a fixed length, keeps the work done in a
        // frame from adding up to drift.
        std::this_thread::sleep_until(next);
    }
    auto [first, last] = std::minmax_element(expiredAtFrame.begin(), expiredAtFrame.end());
    // A client that never expired still has -1, which makes the smallest value negative.
    ASSERT_GE(*first, 0) << "every countdown must run out";
    // Clock estimates differ slightly and can fall on either side of a frame's edge, so one frame
    // of difference is accepted.
    EXPECT_LE(*last - *first, 1);
    // Searching backwards from position 0 tests for a prefix: the last caption shown must have
    // been below one second.
    for (const auto& caption : captions) EXPECT_EQ(caption.rfind("Game starts in 0.", 0), 0u) << caption;
}

TEST_F(RoomsOnLoopback, MasterLeavingHandsTheRoleAndItsObjectsOver) {
    FillOneRoom();
    TestClient& ann = *clients[0];
    const std::int32_t annTruck = SpawnTruck(ann);
    // Bo was the second to join and is the one expected to take over when Ann leaves.
    const std::int32_t bo = clients[1]->client.LocalPlayer().actorNumber;

    ASSERT_TRUE(ann.client.LeaveRoom());
    std::vector<TestClient*> stayed{clients[1].get(), clients[2].get(), clients[3].get()};
    // JoinOrCreate cleared Ann's events after her first connection, so a count of one here means
    // she has arrived on the master again.
    ASSERT_TRUE(PumpUntil(All(), [&] {
        return std::all_of(stayed.begin(), stayed.end(),
                           [](TestClient* c) { return c->seen.Count("MasterSwitched") == 1; }) &&
               ann.seen.Count("ConnectedToMaster") == 1;  // back on the master after leaving
    }));
    EXPECT_EQ(ann.seen.Count("LeftRoom"), 1);
    for (TestClient* c : stayed) {
        EXPECT_EQ(c->seen.masterSwitches, (std::vector<std::int32_t>{bo}));
        EXPECT_EQ(c->seen.Count("PlayerLeft:Ann"), 1);
        EXPECT_EQ(c->client.CurrentRoom()->playerCount(), 3);
    }
    EXPECT_TRUE(clients[1]->client.IsMasterClient());
    // The leaver's truck now belongs to the new master, who may destroy it.
    ASSERT_TRUE(PumpUntil(All(), [&] { return clients[1]->client.IsMine(annTruck); }));
    EXPECT_TRUE(clients[1]->client.Destroy(annTruck));
    // Bo destroyed the truck himself, so the news is awaited on the other two clients that are
    // still in the room.
    ASSERT_TRUE(PumpUntil(All(), [&] {
        return clients[2]->seen.destroyed.size() == 1 && clients[3]->seen.destroyed.size() == 1;
    }));
}

TEST_F(RoomsOnLoopback, LateJoinerSeesExistingObjectsAndTheScene) {
    TestClient& ann = AddClient("Ann");
    Connect(ann);
    JoinOrCreate(ann, 1);
    auto first = ann.client.Instantiate("Truck_1", {1, 0, 0}, {});
    auto second = ann.client.Instantiate("PickupCrate", {2, 0, 0}, {});
    ASSERT_TRUE(first && second);
    // The crate is gone before anyone else joins, so the late client must be told of the truck
    // alone.
    ASSERT_TRUE(ann.client.Destroy(second->viewId));
    ASSERT_TRUE(ann.client.SetRoomScene("Desert"));
    // Gives the server time to take in the objects and the scene before the late client asks for a
    // room.
    PumpFor(All(), 0.05);

    TestClient& late = AddClient("Late");
    // Set before joining, so that the scene already chosen for the room is reported on entry.
    late.client.SetAutomaticallySyncScene(true);
    Connect(late);
    JoinOrCreate(late, 1);
    ASSERT_TRUE(PumpUntil(All(), [&] { return late.seen.spawned.size() == 1; }));
    EXPECT_EQ(late.seen.spawned[0].templateName, "Truck_1");
    EXPECT_EQ(late.seen.spawned[0].ownerActor, ann.client.LocalPlayer().actorNumber);
    EXPECT_EQ(late.seen.spawned[0].position, (Vec3{1, 0, 0}));
    // Joining does not change who owns an object: the truck is still Ann's.
    EXPECT_FALSE(late.client.IsMine(first->viewId));
    EXPECT_EQ(late.seen.scenes, (std::vector<std::string>{"Desert"}));
}

TEST_F(RoomsOnLoopback, SceneLoadsFollowTheMasterClient) {
    FillOneRoom();
    // Following the master's scene is a setting of each client, so it is switched on for all of
    // them first.
    for (auto& c : clients) c->client.SetAutomaticallySyncScene(true);
    EXPECT_FALSE(clients[1]->client.SetRoomScene("Arena")) << "only the master loads for the room";
    ASSERT_TRUE(clients[0]->client.SetRoomScene("Arena"));
    ASSERT_TRUE(PumpUntil(All(), [&] {
        // The master is left out of the wait because it must not be told of its own load.
        return std::all_of(clients.begin() + 1, clients.end(), [](auto& c) { return c->seen.scenes.size() == 1; });
    }));
    EXPECT_TRUE(clients[0]->seen.scenes.empty()) << "the master loads by itself, it is not told";
}

TEST_F(RoomsOnLoopback, DisconnectAndServerLossAreReported) {
    TestClient& ann = AddClient("Ann");
    Connect(ann);
    ann.client.Disconnect();
    EXPECT_FALSE(ann.client.IsConnected());
    PumpFor(All(), 0.01);
    EXPECT_EQ(ann.seen.Count("Disconnected:ClientDisconnect"), 1);

    // The same client object can connect again after it has disconnected.
    Connect(ann);
    JoinOrCreate(ann, 3);
    server->Stop();
    // A lost server may take much longer to notice than an ordinary change, so this wait gets a
    // longer limit.
    ASSERT_TRUE(PumpUntil(All(), [&] { return !ann.client.IsConnected(); }, 12.0));
    EXPECT_EQ(ann.seen.Count("Disconnected:ConnectionLost"), 1);
    EXPECT_FALSE(ann.client.InRoom());
}

// ---- the server trusts no packet ------------------------------------------------------------

TEST_F(RoomsOnLoopback, AnotherPlayersPropertiesAndObjectsCannotBeTouched) {
    FillOneRoom();
    // Di is replaced by a hand-made peer that ignores the client's own checks.
    TestClient& ann = *clients[0];
    const std::int32_t annActor = ann.client.LocalPlayer().actorNumber;
    const std::int32_t annTruck = SpawnTruck(ann);
    ann.client.SetPlayerProperties(annActor, {{"IsPlayerReady", Value(true)}});
    clients[3]->client.Disconnect();
    // With Di out of the pool, the loops below no longer check her, and her place in the room is
    // free for the rogue.
    clients.pop_back();

    RawPeer rogue(server->port());
    ASSERT_TRUE(rogue.WaitConnected());
    rogue.Send(msg::Hello{"Rogue"});
    // Asking for the same mode matches the rogue to the room Di has left, so the requests below
    // come from a real member and not from an outsider.
    rogue.Send(msg::JoinRandom{{{"gameType", Value(1)}}, 4});
    ASSERT_TRUE(rogue.Pump([&] { return rogue.Last<msg::JoinedRoom>() != nullptr; }));

    rogue.Send(msg::SetPlayerProperties{annActor, {{"IsPlayerReady", Value(false)}}});
    rogue.Send(msg::DestroyRequest{annTruck});
    // A view id from Ann's block is not the rogue's to use.
    rogue.Send(msg::InstantiateRequest{ObjectInfo{annActor * 100000 + 77, 0, 0, "Fake", {}, {}, 0}});
    // Each of the three requests must be answered with its own refusal, which also shows that the
    // server has handled them all.
    ASSERT_TRUE(rogue.Pump([&] {
        return std::count_if(rogue.received.begin(), rogue.received.end(), [](const Message& m) {
                   return std::holds_alternative<msg::OperationFailed>(m);
               }) == 3;
    }));
    // Gives a change that was wrongly passed on time to reach the clients before they are checked.
    PumpFor(All(), 0.1);
    EXPECT_EQ(server->stats().refused, 3u);
    for (auto& c : clients) {
        EXPECT_EQ(*c->client.GetPlayer(annActor)->customProperties.at("IsPlayerReady").get<bool>(), true);
        EXPECT_NE(c->client.Object(annTruck), nullptr);
        EXPECT_TRUE(c->seen.destroyed.empty());
        // The client that creates an object gets no spawn callback, so Ann has none and the others
        // have one for her truck. The rogue's object would have raised these counts.
        EXPECT_EQ(c->seen.spawned.size(), c.get() == &ann ? 0u : 1u);
    }
    // The well-behaved client refuses the same things before sending.
    EXPECT_FALSE(clients[1]->client.SetPlayerProperties(annActor, {{"x", Value(1)}}));
    EXPECT_FALSE(clients[1]->client.Destroy(annTruck));
}

TEST_F(RoomsOnLoopback, MalformedFloodsAreDroppedAndOtherRoomsCarryOn) {
    FillOneRoom();
    RawPeer rogue(server->port());
    ASSERT_TRUE(rogue.WaitConnected());
    rogue.Send(msg::Hello{"Rogue"});
    // Garbage: unknown type, truncated fields, a server message, a second hello.
    const std::vector<std::vector<std::uint8_t>> junk = {
        {kProtocolVersion, 200}, {kProtocolVersion, 3, 1}, MessageCodec::Encode(msg::LeftRoom{}),
        MessageCodec::Encode(msg::Hello{"again"})};
    // The four kinds take turns, so each of them is sent five times.
    for (int i = 0; i < 20; ++i) rogue.SendBytes(junk[i % junk.size()]);
    ASSERT_TRUE(rogue.Pump([&] { return rogue.disconnected(); }, 5.0));
    // A lower bound, because the server may cut the connection before it has counted all twenty.
    EXPECT_GE(server->stats().malformed, 16u);
    // Exactly one connection is dropped: the rogue's, and none of the four in the room.
    EXPECT_EQ(server->stats().disconnectedForAbuse, 1u);

    // The honest room is untouched and keeps working.
    ASSERT_TRUE(clients[0]->client.SetRoomProperties({{"gameOver", Value(true)}}));
    ASSERT_TRUE(PumpUntil(All(), [&] {
        return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c->seen.roomChanges.size() == 1; });
    }));
}

TEST_F(RoomsOnLoopback, AFloodingClientIsThrottledWithoutStallingTheServer) {
    FillOneRoom();
    TestClient& ann = *clients[0];
    const std::int32_t truck = SpawnTruck(ann);
    // All calls are queued before a single poll, so they reach the server as one burst. The
    // results are ignored because only the server's reaction matters.
    for (int i = 0; i < 3000; ++i) ann.client.Rpc(truck, "RPCFireDummyBullets", RpcTarget::Others, {});
    ann.client.Poll();
    ASSERT_TRUE(PumpUntil(All(), [&] { return server->stats().throttled > 0; }));
    // Bo's own traffic still goes through at once.
    ASSERT_TRUE(clients[1]->client.SetRoomProperties({{"loadingPlayer", Value(true)}}));
    // Cy's view is checked because he is neither the flooding client nor the one who made the
    // change.
    ASSERT_TRUE(PumpUntil(All(), [&] { return clients[2]->seen.roomChanges.size() == 1; }));
    // Throttled calls are not passed on, so Cy must have received fewer than were sent.
    EXPECT_LT(clients[2]->seen.calls.size(), 3000u);
}

TEST_F(RoomsOnLoopback, OversizedRequestsAreRefusedByTheClientBeforeSending) {
    FillOneRoom();
    TestClient& ann = *clients[0];
    PropertyTable tooMany;
    for (int i = 0; i < 40; ++i) tooMany["k" + std::to_string(i)] = Value(i);
    // Forty keys are too many for one request; the next line breaks another limit, the length of a
    // single string.
    EXPECT_FALSE(ann.client.SetRoomProperties(tooMany));
    EXPECT_FALSE(ann.client.SetRoomProperties({{"name", Value(std::string(600, 'x'))}}));
    PumpFor(All(), 0.05);
    // If the client had sent either request, the server would have counted it as malformed.
    EXPECT_EQ(server->stats().malformed, 0u);
    EXPECT_FALSE(ann.log.empty());

    // Each of these fits a message, but together they would outgrow what a room may store:
    // the server keeps what fits, refuses the rest, and every member agrees on the result.
    for (int i = 0; i < 20; ++i) ann.client.SetRoomProperties({{"big" + std::to_string(i), Value(std::string(500, 'x'))}});
    ASSERT_TRUE(PumpUntil(All(), [&] { return !ann.seen.refusals.empty(); }));
    // After the first refusal other replies may still be on their way, and the tables can only be
    // compared once they have arrived.
    PumpFor(All(), 0.1);
    // How many entries fit is not fixed here; it must be fewer than twenty and the same on all
    // clients.
    const auto stored = ann.client.CurrentRoom()->customProperties.size();
    EXPECT_LT(stored, 20u);
    for (auto& c : clients) EXPECT_EQ(c->client.CurrentRoom()->customProperties.size(), stored);
}

// Well-formed messages in senseless order and with senseless values: leaving rooms one is not
// in, joining twice, objects in another's id block, calls on unknown views, zero-sized rooms.
Message RandomClientMessage(std::mt19937& rng, std::int32_t actorHint) {
    // Gives a number from 0 to n - 1; n must be above zero. The cast keeps the remainder from
    // being negative.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // A short list makes names repeat, so that rooms collide and some joins find a room that
    // exists.
    const char* names[] = {"", "Room 1000", "Room 1001", "a", "Truck_1", "TakeDamage", "gameType", "x"};
    auto name = [&] { return std::string(names[pick(8)]); };
    auto value = [&]() -> Value {
        switch (pick(8)) {
            case 0: return Value();
            case 1: return Value(pick(2) == 1);
            case 2: return Value(pick(5) - 1);
            case 3: return Value(static_cast<float>(pick(1000)) / 7);
            case 4: return Value(name());
            case 5: return Value(Vec3{1, 2, 3});
            case 6: return Value(Quat{});
            default: return Value(PlayerRef{pick(6)});
        }
    };
    auto props = [&] {
        PropertyTable t;
        // Up to three entries with only six possible keys, so a later one may overwrite an earlier
        // one in the same table.
        for (int i = pick(4); i > 0; --i) t["k" + std::to_string(pick(6))] = value();
        if (pick(3) == 0) t["gameType"] = Value(1);
        return t;
    };
    // One time in three the actor is drawn from 0 to 5, which often names someone else or nobody;
    // otherwise the caller's hint is used.
    const std::int32_t actor = pick(3) == 0 ? pick(6) : actorHint;
    // The offset runs from -1 to 2, so actor 1 gives 99999 to 100002, and the lowest of these lies
    // just outside that actor's own block.
    const std::int32_t viewId = actor * 100000 + pick(4) - 1;
    switch (pick(15)) {
        case 0: return msg::TimeRequest{2.0};  // a second hello would count as malformed
        case 1: return msg::SetNickName{name()};
        case 2: return msg::TimeRequest{1.0};
        case 3: return msg::JoinRandom{props(), static_cast<std::uint8_t>(pick(6))};
        // The player limit runs from 0 to 19, so rooms for nobody are asked for as well.
        case 4: return msg::CreateRoom{name(), static_cast<std::uint8_t>(pick(20)), pick(2) == 1, pick(2) == 1, props(), {name()}};
        case 5: return msg::JoinRoom{name()};
        case 6: return msg::LeaveRoom{pick(2) == 1};
        case 7: return msg::SetPlayerProperties{actor, props()};
        case 8: return msg::SetRoomProperties{props()};
        case 9: return msg::SetRoomFlags{pick(2) == 1, pick(2) == 1};
        case 10: return msg::LoadScene{name()};
        case 11: return msg::RpcRequest{viewId, name(), static_cast<RpcTarget>(pick(4)), 1e6 * pick(2), {value(), value()}};
        // The timestamp is either zero or one million, so the server also sees times far from its
        // own clock.
        case 12: return msg::InstantiateRequest{ObjectInfo{viewId, actor, actor, name(), {}, {}, 0}};
        case 13: return msg::DestroyRequest{viewId};
        default: return msg::ViewStateRequest{viewId, 0, {value()}};
    }
}

TEST(RoomServerAlone, RandomValidMessagesNeitherCrashNorStallIt) {
    RoomServerConfig config;
    config.port = 0;
    config.messagesPerSecond = config.messageBurst = 1e6;  // let everything through to the handlers
    config.bytesPerSecond = config.byteBurst = 1e9;
    RoomServerThread server(config);
    ASSERT_TRUE(server.Start());
    // The fixed seed repeats the same messages on each run, which helps to reproduce a failure.
    std::mt19937 rng(2024);
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int p = 0; p < 3; ++p) {
        peers.push_back(std::make_unique<RawPeer>(server.port()));
        ASSERT_TRUE(peers.back()->WaitConnected());
        peers.back()->Send(msg::Hello{"chaos"});
    }
    for (int i = 0; i < 3000; ++i) {
        RawPeer& peer = *peers[static_cast<std::size_t>(i) % peers.size()];
        // The hint is the peer's index plus one, which would be its actor number if the three had
        // joined one room in order. It may be wrong, which the server must bear too.
        peer.Send(RandomClientMessage(rng, 1 + i % 3));
        // The condition is true and the wait is zero, so this takes in waiting replies without
        // holding up the stream of messages.
        if (i % 100 == 0) for (auto& p : peers) p->Pump([] { return true; }, 0);
    }
    // Still serving: an honest client gets through matchmaking at once.
    TestClient honest("Honest");
    ASSERT_TRUE(honest.client.Connect(Endpoint{"127.0.0.1", server.port()}));
    // Only the honest client is pumped from here on; the other peers stay connected with whatever
    // they left behind.
    ASSERT_TRUE(PumpUntil({&honest}, [&] { return honest.client.IsConnectedAndReady(); }));
    ASSERT_TRUE(honest.client.CreateRoom("Honest room", RoomOptions{}));
    EXPECT_TRUE(PumpUntil({&honest}, [&] { return honest.client.InRoom(); }));
    // Shows that the messages got past decoding and tested the handlers, not just the check for
    // malformed input.
    EXPECT_EQ(server.stats().malformed, 0u) << "every message was well formed";
}

TEST(RoomServerAlone, ASilentConnectionIsLetGoAfterTheHelloDeadline) {
    RoomServerConfig config;
    config.port = 0;
    // A short deadline keeps the test quick; the wait below is far longer, so a slow machine does
    // not make it fail.
    config.helloDeadlineSeconds = 0.2;
    RoomServerThread server(config);
    ASSERT_TRUE(server.Start());
    RawPeer silent(server.port());
    // The peer is connected but never sends a hello, so an open connection alone must not be
    // enough to stay.
    ASSERT_TRUE(silent.WaitConnected());
    EXPECT_TRUE(silent.Pump([&] { return silent.disconnected(); }, 3.0));
}

TEST_F(RoomsOnLoopback, AnotherProtocolVersionIsTurnedAway) {
    RawPeer old(server->port());
    ASSERT_TRUE(old.WaitConnected());
    auto hello = MessageCodec::Encode(msg::Hello{"Old"});
    // The first byte of a message is the protocol version. The rest is a valid hello, so the
    // version is the only ground for turning it away.
    hello[0] = kProtocolVersion + 1;
    old.SendBytes(hello);
    ASSERT_TRUE(old.Pump([&] { return old.disconnected(); }));
    // The reason must arrive before the connection closes; the peer keeps what it received, so it
    // can still be read here.
    ASSERT_NE(old.Last<msg::OperationFailed>(), nullptr);
    EXPECT_EQ(old.Last<msg::OperationFailed>()->code, ErrorCode::kVersionMismatch);
}

}  // namespace
