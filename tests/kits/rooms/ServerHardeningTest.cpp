// The room server against hostile and careless clients on loopback: slot floods, quiet
// connections, message floods, oversized answers, vanished players, and who may relabel a
// room. Each flood is bounded in count and time; other loopback addresses (127.0.0.x) play
// other machines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kits/rooms/Limits.h"
#include "tests/kits/rooms/RoomTestSupport.h"

using namespace rooms;
using namespace rooms::testing;

namespace {

std::string Loopback(int n) { return "127.0.0." + std::to_string(n); }

// Each test starts its own server through Start or StartWithSlots before it adds any client, so
// server is null until then. The helpers here poll only clients and raw peers; the server runs by
// itself, and a test sees its work through messages and stats(). Raw peers are not part of All(),
// so a test that keeps some must poll them itself or use PumpAll.
class HardenedServer : public ::testing::Test, protected ClientPool {
protected:
    // Takes the config by value and overwrites host, port and roomListInterval, so a test sets
    // only the limits it is about. Port 0 lets the system pick a free port, which the helpers read
    // back through server->port().
    void Start(RoomServerConfig config) {
        config.host = "127.0.0.1";
        config.port = 0;
        config.roomListInterval = 0.05;
        server = std::make_unique<RoomServerThread>(config);
        ASSERT_TRUE(server->Start());
    }

    // A server of `slots` connections, `perAddress` from one address, `reserved` kept free.
    void StartWithSlots(std::size_t slots, std::size_t perAddress, std::size_t reserved) {
        RoomServerConfig config;
        config.maxPeers = slots;
        config.maxConnectionsPerAddress = perAddress;
        config.reservedSlots = reserved;
        Start(config);
    }

    // Pumps all clients rather than just this one, so those connected earlier keep being served
    // during the wait. False means the attempt could not start or was not ready in time.
    bool Connect(TestClient& c, double seconds = 3.0) {
        return c.client.Connect(Endpoint{"127.0.0.1", server->port()}) &&
               PumpUntil(All(), [&] { return c.client.IsConnectedAndReady(); }, seconds);
    }
    // A request the client itself turns down returns false at once, without pumping; otherwise
    // true means the client is in the room, not merely that the request went out.
    bool CreateRoom(TestClient& c, const std::string& name, RoomOptions options = {}) {
        return c.client.CreateRoom(name, options) && PumpUntil(All(), [&] { return c.client.InRoom(); });
    }
    bool JoinRoom(TestClient& c, const std::string& name) {
        return c.client.JoinRoom(name) && PumpUntil(All(), [&] { return c.client.InRoom(); });
    }
    // A raw peer that says hello once connected.
    std::unique_ptr<RawPeer> Greeter(const std::string& local) {
        // The connection is not up yet at this point, so the hello is only noted as owed. PumpAll
        // sends it, and a greeter that is polled in some other way stays silent.
        auto peer = std::make_unique<RawPeer>(server->port(), local.c_str());
        greeting.push_back(peer.get());
        return peer;
    }
    // Polls raw peers (greeting those that just connected) and the clients for a while.
    void PumpAll(std::vector<std::unique_ptr<RawPeer>>& peers, double seconds,
                 const std::function<bool()>& done = [] { return false; }) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The predicate runs between rounds, outside the loop over the peers, so it may replace
        // elements of the vector, as the reconnecting flood does.
        while (std::chrono::steady_clock::now() < deadline && !done()) {
            for (auto& p : peers) {
                p->Poll();
                auto it = std::find(greeting.begin(), greeting.end(), p.get());
                if (it != greeting.end() && p->connected()) {
                    p->Send(msg::Hello{"flood"});
                    // Taking the peer off the list makes it greet once per connection.
                    greeting.erase(it);
                }
            }
            // The test clients are served in the same round, so a flood and a newcomer make
            // progress side by side.
            for (auto& c : clients) c->client.Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // Counts by what each peer knows itself, which is as fresh as its last Poll.
    static int Connected(const std::vector<std::unique_ptr<RawPeer>>& peers) {
        return static_cast<int>(std::count_if(peers.begin(), peers.end(), [](auto& p) { return p->connected(); }));
    }

    std::unique_ptr<RoomServerThread> server;
    // Peers that still owe a hello. The pointers do not own; the test's vector does.
    std::vector<RawPeer*> greeting;
};

// ---- slots ------------------------------------------------------------------------------------

TEST_F(HardenedServer, OneAddressHoldsNoMoreThanItsShareOfTheSlots) {
    // With 64 slots and a share of 8, the 30 attempts would all fit by number. Only the share per
    // address can hold them to 8.
    StartWithSlots(64, 8, 0);
    std::vector<std::unique_ptr<RawPeer>> flood;
    for (int i = 0; i < 30; ++i) flood.push_back(Greeter(Loopback(2)));
    // Without a predicate this runs the full 1.5 s, so a ninth connection let in late would still
    // be counted.
    PumpAll(flood, 1.5);
    EXPECT_EQ(Connected(flood), 8);

    TestClient& newcomer = AddClient("Newcomer");
    ASSERT_TRUE(Connect(newcomer));
    EXPECT_TRUE(CreateRoom(newcomer, "Room 1001"));
    // Eight from the flood and the newcomer, who comes from another address and so has a share of
    // its own.
    EXPECT_EQ(server->stats().connections, 9u);
}

TEST_F(HardenedServer, QuietConnectionsAreLetGoButPlayersInRoomsStay) {
    RoomServerConfig config;
    // The two limits are far enough apart to tell their effects apart, and both are shorter than
    // the second of play below.
    config.helloDeadlineSeconds = 0.3;
    config.idleSeconds = 0.8;
    Start(config);
    // This peer never says hello and so falls to the hello deadline. The next one does, which
    // moves it on to the idle limit.
    RawPeer silent(server->port());
    ASSERT_TRUE(silent.WaitConnected());
    RawPeer idler(server->port());
    ASSERT_TRUE(idler.WaitConnected());
    idler.Send(msg::Hello{"Idler"});
    TestClient& player = AddClient("Player");
    ASSERT_TRUE(Connect(player));
    ASSERT_TRUE(CreateRoom(player, "Room 1002"));
    TestClient& leaver = AddClient("Leaver");
    ASSERT_TRUE(Connect(leaver));
    ASSERT_TRUE(CreateRoom(leaver, "Room 1003"));

    // Playing for longer than the idle expiry keeps a connection; leaving starts its clock.
    PumpFor(All(), 1.0);
    ASSERT_TRUE(leaver.client.LeaveRoom());
    auto done = [&] {
        // Raw peers learn of their disconnection only when polled, and PumpUntil polls just the
        // clients it is given.
        silent.Poll();
        idler.Poll();
        return silent.disconnected() && idler.disconnected() && leaver.seen.Count("Disconnected:ConnectionLost") == 1;
    };
    ASSERT_TRUE(PumpUntil(All(), done, 3.0));
    EXPECT_EQ(silent.closeReason, CloseReason::NoHello);
    EXPECT_EQ(idler.closeReason, CloseReason::Idle);
    // The real client reports a plain lost connection as its event, so the server's reason is
    // looked for in its log.
    EXPECT_NE(std::find(leaver.log.begin(), leaver.log.end(),
                        "the server closed the connection: idle in no room for too long"),
              leaver.log.end());
    EXPECT_TRUE(player.client.InRoom());
    // The silent peer, the idler and the leaver. A fourth would mean that the player in a room had
    // been let go too.
    EXPECT_EQ(server->stats().expired, 3u);
}

TEST_F(HardenedServer, AFloodFromManyAddressesLeavesSlotsForNewcomers) {
    // Four machines take every slot with idle connections and reconnect whenever one is
    // let go; a newcomer still gets in and plays.
    StartWithSlots(40, 10, 8);
    std::vector<std::unique_ptr<RawPeer>> flood;
    // Runs parallel to flood: a peer replaced at index i comes back from the address it had
    // before, so each address keeps pressing with its ten.
    std::vector<std::string> addressOf;
    for (int a = 0; a < 4; ++a)
        for (int i = 0; i < 10; ++i) {
            flood.push_back(Greeter(Loopback(2 + a)));
            addressOf.push_back(Loopback(2 + a));
        }
    auto reconnect = [&] {
        for (std::size_t i = 0; i < flood.size(); ++i)
            if (flood[i]->disconnected()) flood[i] = Greeter(addressOf[i]);
        // Never done, so that the flood lasts the whole time given to PumpAll.
        return false;
    };
    PumpAll(flood, 2.5, reconnect);

    TestClient& newcomer = AddClient("Newcomer");
    // The fixture's Connect would pump only the clients and leave the flood standing still. Here
    // both go through PumpAll, so the newcomer competes with peers that keep reconnecting.
    newcomer.client.Connect(Endpoint{"127.0.0.1", server->port()});
    PumpAll(flood, 6.0, [&] {
        reconnect();
        // The room is asked for inside the predicate for the same reason, and not before the
        // client has reached the state in which it can create one.
        if (newcomer.client.state() == ClientState::ConnectedToMaster) newcomer.client.CreateRoom("Room 1004", {});
        return newcomer.client.InRoom();
    });
    EXPECT_TRUE(newcomer.client.InRoom());
    // Without this the test would also pass if the flood had never filled the server.
    EXPECT_GT(server->stats().madeRoom, 0u);
}

TEST_F(HardenedServer, AStormOfUnfinishedHandshakesDoesNotLockNewcomersOut) {
    // Attempts that vanish before finishing the handshake hold slots the server hears
    // nothing more about; ENet alone would keep them for up to 30 s.
    StartWithSlots(32, 8, 4);
    // Makes 64 attempts against 32 slots, 8 from each of 8 addresses. Each peer is a temporary
    // that is gone at the end of the statement, so nothing answers the server afterwards.
    for (int a = 0; a < 8; ++a)
        for (int i = 0; i < 8; ++i) RawPeer(server->port(), Loopback(2 + a).c_str()).Vanish();

    TestClient& newcomer = AddClient("Newcomer");
    // Waits longer than the usual 3 s, because a slot may come free only when the server gives up
    // on an unfinished attempt.
    ASSERT_TRUE(Connect(newcomer, 6.0));
    EXPECT_TRUE(CreateRoom(newcomer, "Room 1005"));
    EXPECT_GT(server->stats().expired, 0u);
}

// ---- floods of messages -------------------------------------------------------------------------

TEST_F(HardenedServer, AClientFarOverItsLimitsIsThrownOutAndItsAddressRefusedForAWhile) {
    Start(RoomServerConfig{});
    TestClient& ann = AddClient("Ann");
    TestClient& bo = AddClient("Bo");
    ASSERT_TRUE(Connect(ann) && Connect(bo));
    ASSERT_TRUE(CreateRoom(ann, "Room 1006") && JoinRoom(bo, "Room 1006"));

    // A little over the limits is only throttled.
    RawPeer eager(server->port(), "127.0.0.4");
    ASSERT_TRUE(eager.WaitConnected());
    eager.Send(msg::Hello{"Eager"});
    // The two checks below bracket this number: 600 must be enough to be throttled and too few to
    // be thrown out. A change to the server's message limits may call for another count.
    for (int i = 0; i < 600; ++i) eager.SendBytes(MessageCodec::Encode(msg::TimeRequest{1.0}), false);
    // The predicate never holds, so the server gets the full 0.3 s to act before the peer is found
    // still connected.
    eager.Pump([] { return false; }, 0.3);
    EXPECT_TRUE(eager.connected());
    EXPECT_GT(server->stats().throttled, 0u);

    // Far over: out at once, and the address is refused when it comes back.
    RawPeer flooder(server->port(), "127.0.0.2");
    ASSERT_TRUE(flooder.WaitConnected());
    flooder.Send(msg::Hello{"Flooder"});
    for (int i = 0; i < 5000; ++i) flooder.SendBytes(MessageCodec::Encode(msg::TimeRequest{1.0}), false);
    ASSERT_TRUE(flooder.Pump([&] { return flooder.disconnected(); }, 3.0));
    EXPECT_EQ(flooder.closeReason, CloseReason::Abuse);
    EXPECT_EQ(server->stats().disconnectedForAbuse, 1u);
    // A new connection from the same address: the refusal has to follow the address, not the peer
    // that was thrown out.
    RawPeer back(server->port(), "127.0.0.2");
    EXPECT_FALSE(back.WaitConnected(1.0));
    EXPECT_GT(server->stats().refusedAddresses, 0u);
    // Getting as far as a Welcome shows that the refusal covers one address and not its
    // neighbours.
    RawPeer neighbour(server->port(), "127.0.0.3");
    ASSERT_TRUE(neighbour.WaitConnected());
    neighbour.Send(msg::Hello{"Neighbour"});
    EXPECT_TRUE(neighbour.Pump([&] { return neighbour.Last<msg::Welcome>() != nullptr; }));

    // The room carried on throughout.
    ASSERT_TRUE(bo.client.SetRoomProperties({{"loadingPlayer", Value(true)}}));
    // Exactly one change, so nothing the flood sent has shown up as a change of this room.
    EXPECT_TRUE(PumpUntil(All(), [&] { return ann.seen.roomChanges.size() == 1; }));
}

// ---- what the server sends ------------------------------------------------------------------------

TEST_F(HardenedServer, ALateJoinerGetsTheWholeRoomAtTheStoredPropertyLimits) {
    Start(RoomServerConfig{});
    std::vector<TestClient*> members;
    for (const char* nick : {"Ann", "Bo", "Cy"}) {
        TestClient& c = AddClient(nick);
        ASSERT_TRUE(Connect(c));
        ASSERT_TRUE(c.client.state() == ClientState::ConnectedToMaster);
        members.push_back(&c);
    }
    ASSERT_TRUE(CreateRoom(*members[0], "Room 1007"));
    ASSERT_TRUE(JoinRoom(*members[1], "Room 1007") && JoinRoom(*members[2], "Room 1007"));
    // Fill the room's table and each member's until the server refuses more.
    const std::string text(480, 'x');
    // Every round adds new keys of 480 characters, up to 9600 per table if nothing were refused.
    // Each member writes to its own actor number, and the first one also fills the room's table.
    for (int i = 0; i < 20; ++i) {
        members[0]->client.SetRoomProperties({{"r" + std::to_string(i), Value(text)}});
        for (TestClient* m : members)
            m->client.SetPlayerProperties(m->client.LocalPlayer().actorNumber, {{"p" + std::to_string(i), Value(text)}});
    }
    // Each member must have been refused at least once; otherwise the tables might be below the
    // limit and the late join would test a smaller snapshot.
    ASSERT_TRUE(PumpUntil(All(), [&] {
        return std::all_of(members.begin(), members.end(), [](TestClient* m) { return !m->seen.refusals.empty(); });
    }));
    // Accepted changes may still be on their way to the first member, whose copy is the yardstick
    // below.
    PumpFor(All(), 0.2);

    TestClient& late = AddClient("Late");
    ASSERT_TRUE(Connect(late));
    ASSERT_TRUE(JoinRoom(late, "Room 1007"));
    const Room& seen = *late.client.CurrentRoom();
    // Two copies that came about differently: this one grew change by change, the late joiner's
    // arrived with the join.
    const Room& truth = *members[0]->client.CurrentRoom();
    // Keeps the comparison below from passing on two empty or nearly empty tables.
    EXPECT_GT(seen.customProperties.size(), 10u);
    EXPECT_EQ(seen.customProperties, truth.customProperties);
    for (const auto& [actor, player] : truth.players)
        EXPECT_EQ(seen.GetPlayer(actor)->customProperties, player.customProperties);
    EXPECT_EQ(server->stats().sendFailures, 0u);
}

TEST_F(HardenedServer, TheLobbyGetsTheFullListOfFortyRooms) {
    RoomServerConfig config;
    // All 41 clients come from one address, so the share per address is switched off with 0.
    config.maxConnectionsPerAddress = 0;
    Start(config);
    for (int i = 0; i < 40; ++i) {
        TestClient& host = AddClient("Host" + std::to_string(i));
        ASSERT_TRUE(Connect(host));
        RoomOptions listed;
        // Forty mottos of 250 characters and names of 44 come to more than 11,000 characters, far
        // beyond one ordinary network packet, so the list cannot travel in a single one.
        listed.customRoomProperties = {{"gameType", Value(1)}, {"motto", Value(std::string(250, 'a' + i % 26))}};
        listed.customRoomPropertiesForLobby = {"gameType", "motto"};
        ASSERT_TRUE(CreateRoom(host, std::string(40, 'R') + std::to_string(1000 + i), listed));
    }
    TestClient& watcher = AddClient("Watcher");
    ASSERT_TRUE(Connect(watcher));
    ASSERT_TRUE(watcher.client.JoinLobby());
    ASSERT_TRUE(PumpUntil(All(), [&] { return watcher.client.RoomList().size() == 40; }));
    // Room 39 was made with the letter 'n', since 39 % 26 is 13. The list is thus expected in the
    // order of creation, with the long value intact.
    EXPECT_EQ(watcher.client.RoomList()[39].customProperties.at("motto"), Value(std::string(250, 'a' + 39 % 26)));
    EXPECT_EQ(server->stats().sendFailures, 0u);
}

// ---- a player who vanishes ---------------------------------------------------------------------

TEST_F(HardenedServer, AVanishedMasterIsGoneWithinThePeerTimeoutAndHandsOverAtOnce) {
    RoomServerConfig config;
    // Short enough for the test to outlast it while the master is quiet, and again after it has
    // vanished.
    config.peerTimeoutSeconds = 1.0;
    Start(config);
    RawPeer master(server->port());
    ASSERT_TRUE(master.WaitConnected());
    master.Send(msg::Hello{"Master"});
    master.Send(msg::CreateRoom{"Room 1008", 4, true, true, {}, {}});
    // The room must exist before Bo tries to join it by name.
    ASSERT_TRUE(master.Pump([&] { return master.Last<msg::JoinedRoom>() != nullptr; }));
    TestClient& bo = AddClient("Bo");
    ASSERT_TRUE(Connect(bo));
    ASSERT_TRUE(JoinRoom(bo, "Room 1008"));

    // Saying nothing for longer than the timeout is not vanishing: ENet's pings still get answers.
    PumpUntil(All(), [&] {
        // ENet answers pings only while its host is being serviced. Without this Poll the master
        // would count as vanished during the wait.
        master.Poll();
        return false;
    }, 2.5);
    ASSERT_TRUE(master.connected());
    ASSERT_EQ(bo.client.CurrentRoom()->playerCount(), 2);

    master.Vanish();
    const auto vanished = std::chrono::steady_clock::now();
    // Waits longer than the 2.5 s allowed below, so a slow handover fails with the time it took
    // and not just with a timeout.
    ASSERT_TRUE(PumpUntil(All(), [&] { return bo.client.IsMasterClient(); }, 4.0));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - vanished).count();
    EXPECT_LT(took, 2.5);
    EXPECT_EQ(bo.seen.Count("PlayerLeft:Master"), 1);
}

// ---- who may change what -------------------------------------------------------------------------

TEST_F(HardenedServer, OnlyTheMasterRelabelsARoomWhileTheMatchKeysStayOpenToAll) {
    Start(RoomServerConfig{});
    TestClient& ann = AddClient("Ann");
    TestClient& bo = AddClient("Bo");
    ASSERT_TRUE(Connect(ann) && Connect(bo));
    RoomOptions options;
    options.customRoomProperties = {{"gameType", Value(1)}};
    options.customRoomPropertiesForLobby = {"gameType"};
    ASSERT_TRUE(CreateRoom(ann, "Room 1009", options) && JoinRoom(bo, "Room 1009"));

    // The keys the game writes from every client.
    ASSERT_TRUE(bo.client.SetRoomProperties({{"gameOver", Value(true)},
                                             {"StartTime", Value(3.5f)},
                                             {"EliminationCountDownTimer", Value(9.25f)},
                                             {"loadingPlayer", Value(true)}}));
    ASSERT_TRUE(PumpUntil(All(), [&] { return ann.seen.roomChanges.size() == 1; }));
    EXPECT_EQ(ann.seen.roomChanges[0].size(), 4u);

    // "gameType" from a member that is not master: the client does not send it, and the
    // server refuses it when a hand-made peer does.
    EXPECT_FALSE(bo.client.SetRoomProperties({{"gameType", Value(3)}, {"gameOver", Value(false)}}));
    RawPeer rogue(server->port());
    ASSERT_TRUE(rogue.WaitConnected());
    rogue.Send(msg::Hello{"Rogue"});
    rogue.Send(msg::JoinRoom{"Room 1009"});
    ASSERT_TRUE(rogue.Pump([&] { return rogue.Last<msg::JoinedRoom>() != nullptr; }));
    rogue.Send(msg::SetRoomProperties{{{"gameType", Value(3)}}});
    ASSERT_TRUE(rogue.Pump([&] { return rogue.Last<msg::OperationFailed>() != nullptr; }));
    // Gives a change that was wrongly accepted time to reach Ann; without the wait, the old value
    // would prove nothing.
    PumpFor(All(), 0.1);
    EXPECT_EQ(ann.client.CurrentRoom()->customProperties.at("gameType"), Value(1));

    // The master may.
    ASSERT_TRUE(ann.client.SetRoomProperties({{"gameType", Value(2)}}));
    EXPECT_TRUE(PumpUntil(All(), [&] {
        return bo.client.CurrentRoom()->customProperties.at("gameType") == Value(2);
    }));
}

TEST_F(HardenedServer, ANickNameChangeInARoomReachesTheOthers) {
    Start(RoomServerConfig{});
    TestClient& ann = AddClient("Ann");
    TestClient& bo = AddClient("Bo");
    ASSERT_TRUE(Connect(ann) && Connect(bo));
    ASSERT_TRUE(CreateRoom(ann, "Room 1010") && JoinRoom(bo, "Room 1010"));
    bo.client.SetNickName("Bo the Bold");
    // The actor number identifies Bo in every client's copy of the room, whatever the name is.
    const std::int32_t boActor = bo.client.LocalPlayer().actorNumber;
    ASSERT_TRUE(PumpUntil(All(), [&] { return ann.client.GetPlayer(boActor)->nickName == "Bo the Bold"; }));
    EXPECT_EQ(bo.client.GetPlayer(boActor)->nickName, "Bo the Bold");

    // A joiner after the change gets the new name in its snapshot.
    TestClient& cy = AddClient("Cy");
    ASSERT_TRUE(Connect(cy));
    ASSERT_TRUE(JoinRoom(cy, "Room 1010"));
    EXPECT_EQ(cy.client.GetPlayer(boActor)->nickName, "Bo the Bold");
}

}  // namespace
