// Room servers that share one Redis: matchmaking across them, names unique in the cluster,
// and a server that dies taking only its own rooms along. Redis and the server that is
// killed run as processes this test starts and stops; the other servers run in-process.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>

#include "kits/rooms/RedisConnection.h"
#include "kits/rooms/RedisDirectory.h"
#include "tests/kits/rooms/ChildProcess.h"
#include "tests/kits/rooms/RedisTestServer.h"
#include "tests/kits/rooms/RoomTestSupport.h"

using namespace rooms;
using namespace rooms::testing;

namespace {

class Cluster : public ::testing::Test, protected ClientPool {
protected:
    void SetUp() override { ASSERT_TRUE(redis.Start()) << "redis-server did not start (scripts/setup.sh installs it)"; }

    RoomServerThread& AddNode(const std::string& name) {
        RedisDirectory::Settings settings;
        settings.port = redis.port();
        RoomServerConfig config;
        config.port = 0;
        config.directory = std::make_shared<RedisDirectory>(settings);
        config.nodeName = name;
        nodes.push_back(std::make_unique<RoomServerThread>(config));
        EXPECT_TRUE(nodes.back()->Start()) << name;
        return *nodes.back();
    }

    bool Connect(TestClient& c, std::uint16_t port) {
        return c.client.Connect(Endpoint{"127.0.0.1", port}) &&
               PumpUntil(All(), [&] { return c.client.IsConnectedAndReady(); });
    }
    // The lobby's way in: join a random room of the mode, or create one when none matches.
    bool JoinOrCreate(TestClient& c, int gameType) {
        c.seen.events.clear();
        if (!c.client.JoinRandomRoom({{"gameType", Value(gameType)}}, 4)) return false;
        if (!PumpUntil(All(), [&] { return c.client.InRoom() || c.seen.Count("JoinRandomFailed"); }, 8.0)) return false;
        if (c.client.InRoom()) return true;
        RoomOptions options;
        options.maxPlayers = 4;
        options.customRoomProperties = {{"gameType", Value(gameType)}};
        options.customRoomPropertiesForLobby = {"gameType"};
        return c.client.CreateRoom("Room " + std::to_string(names(rng)), options) &&
               PumpUntil(All(), [&] { return c.client.InRoom(); }, 8.0);
    }

    RedisTestServer redis;
    std::vector<std::unique_ptr<RoomServerThread>> nodes;
    std::mt19937 rng{11};
    std::uniform_int_distribution<int> names{1000, 9999};
};

TEST_F(Cluster, TwelvePlayersJoiningThroughThreeServersFillThreeRoomsOfFour) {
    for (const char* name : {"n1", "n2", "n3"}) AddNode(name);
    // Five come in through the first server, three through the second, four through the
    // third: servers alone would make rooms of 4 and 1, 3, and 4.
    const int through[12] = {0, 1, 2, 0, 0, 1, 2, 2, 2, 1, 0, 0};
    for (int i = 0; i < 12; ++i) {
        TestClient& c = AddClient("P" + std::to_string(i));
        ASSERT_TRUE(Connect(c, nodes[static_cast<std::size_t>(through[i])]->port()));
        ASSERT_TRUE(JoinOrCreate(c, 1)) << "player " << i;
    }
    ASSERT_TRUE(PumpUntil(All(), [&] {
        return std::all_of(clients.begin(), clients.end(),
                           [](auto& c) { return c->client.CurrentRoom()->playerCount() == 4; });
    }));
    std::map<std::string, int> rooms;
    for (auto& c : clients) ++rooms[c->client.CurrentRoom()->name];
    EXPECT_EQ(rooms.size(), 3u);
    for (const auto& [name, players] : rooms) EXPECT_EQ(players, 4) << name;
    // Each room is whole on one server, and each server took one: the least loaded.
    for (auto& node : nodes) {
        EXPECT_EQ(node->stats().rooms, 1u);
        EXPECT_EQ(node->stats().players, 4u);
    }
}

TEST_F(Cluster, ANamedRoomIsFoundFromAnotherServerAndNamesStayUnique) {
    for (const char* name : {"n1", "n2", "n3"}) AddNode(name);
    TestClient& host = AddClient("Host");
    ASSERT_TRUE(Connect(host, nodes[0]->port()));
    ASSERT_TRUE(host.client.CreateRoom("Room 7777", {}));
    ASSERT_TRUE(PumpUntil(All(), [&] { return host.client.InRoom(); }));

    TestClient& guest = AddClient("Guest");
    ASSERT_TRUE(Connect(guest, nodes[1]->port()));
    ASSERT_TRUE(guest.client.JoinRoom("Room 7777"));
    ASSERT_TRUE(PumpUntil(All(), [&] { return guest.client.InRoom() && host.client.CurrentRoom()->playerCount() == 2; }));
    EXPECT_EQ(nodes[0]->stats().players, 2u);
    EXPECT_EQ(nodes[1]->stats().players, 0u);
    // A call after the move reaches the room on its server.
    ASSERT_TRUE(guest.client.SetRoomProperties({{"loadingPlayer", Value(true)}}));
    EXPECT_TRUE(PumpUntil(All(), [&] { return !host.seen.roomChanges.empty(); }));

    TestClient& rival = AddClient("Rival");
    ASSERT_TRUE(Connect(rival, nodes[2]->port()));
    ASSERT_TRUE(rival.client.CreateRoom("Room 7777", {}));
    EXPECT_TRUE(PumpUntil(All(), [&] { return rival.seen.Count("CreateRoomFailed") == 1; }));
    EXPECT_FALSE(rival.client.InRoom());

    // A room asked for through the busiest server goes to a less loaded one.
    TestClient& third = AddClient("Third");
    ASSERT_TRUE(Connect(third, nodes[0]->port()));
    ASSERT_TRUE(third.client.CreateRoom("Room 8888", {}));
    ASSERT_TRUE(PumpUntil(All(), [&] { return third.client.InRoom(); }));
    EXPECT_EQ(nodes[0]->stats().rooms, 1u);
    EXPECT_EQ(nodes[1]->stats().rooms + nodes[2]->stats().rooms, 1u);
}

TEST_F(Cluster, TwoPlayersAskingForTheLastSeatAtOnceDoNotBothTravelForIt) {
    for (const char* name : {"n1", "n2", "n3"}) AddNode(name);
    for (int i = 0; i < 3; ++i) {
        TestClient& c = AddClient("Early" + std::to_string(i));
        ASSERT_TRUE(Connect(c, nodes[0]->port()));
        ASSERT_TRUE(JoinOrCreate(c, 3));
    }
    TestClient& x = AddClient("X");
    TestClient& y = AddClient("Y");
    ASSERT_TRUE(Connect(x, nodes[1]->port()) && Connect(y, nodes[2]->port()));
    ASSERT_TRUE(x.client.JoinRandomRoom({{"gameType", Value(3)}}, 4));
    ASSERT_TRUE(y.client.JoinRandomRoom({{"gameType", Value(3)}}, 4));
    ASSERT_TRUE(PumpUntil(All(), [&] {
        return (x.client.InRoom() || x.seen.Count("JoinRandomFailed")) && (y.client.InRoom() || y.seen.Count("JoinRandomFailed"));
    }, 8.0));
    EXPECT_NE(x.client.InRoom(), y.client.InRoom()) << "exactly one gets the seat";
    // The other was told at once by its own server: the seat was held for the winner.
    TestClient& loser = x.client.InRoom() ? y : x;
    EXPECT_TRUE(std::none_of(loser.log.begin(), loser.log.end(),
                             [](const std::string& l) { return l.find("going there") != std::string::npos; }));
    EXPECT_EQ(nodes[0]->stats().players, 4u);
}

TEST_F(Cluster, AKilledServersRoomsLeaveMatchmakingWithinTheExpiry) {
    RoomServerThread& n1 = AddNode("n1");
    ChildProcess n3;
    ASSERT_TRUE(n3.Start({GM_ROOMD_PATH, "--listen", "127.0.0.1:0", "--redis", "127.0.0.1:" + std::to_string(redis.port()),
                          "--node-name", "n3", "--quiet"}));
    const std::string listening = n3.WaitForLine("listening on", 5.0);
    ASSERT_FALSE(listening.empty());
    const auto n3Port = static_cast<std::uint16_t>(std::stoi(listening.substr(listening.rfind(':') + 1)));

    // A last-man-standing room on n3, found from n1.
    TestClient& a = AddClient("A");
    ASSERT_TRUE(Connect(a, n3Port));
    ASSERT_TRUE(JoinOrCreate(a, 2));
    TestClient& b = AddClient("B");
    ASSERT_TRUE(Connect(b, n1.port()));
    // n3 lists its room in the shared index on its own time (a busy machine can take a while):
    // B asks until the room is there, rather than opening one of its own.
    const auto listedFrom = std::chrono::steady_clock::now();
    while (!b.client.InRoom() && std::chrono::steady_clock::now() - listedFrom < std::chrono::seconds(5)) {
        b.seen.events.clear();
        ASSERT_TRUE(b.client.JoinRandomRoom({{"gameType", Value(2)}}, 4));
        ASSERT_TRUE(PumpUntil(All(), [&] { return b.client.InRoom() || b.seen.Count("JoinRandomFailed"); }, 8.0));
    }
    ASSERT_TRUE(b.client.InRoom());
    ASSERT_EQ(b.client.CurrentRoom()->name, a.client.CurrentRoom()->name);
    const std::string room = a.client.CurrentRoom()->name;

    n3.Stop(SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    // Sent to the dead server before its entries run out, a client finds nobody there and
    // stays on its own server, as after a failed join.
    TestClient& c = AddClient("C");
    ASSERT_TRUE(Connect(c, n1.port()));
    ASSERT_TRUE(c.client.JoinRandomRoom({{"gameType", Value(2)}}, 4));
    RedisConnection observer;
    ASSERT_TRUE(observer.Connect("127.0.0.1", redis.port(), 1.0));
    double goneAfter = -1;
    ASSERT_TRUE(PumpUntil(All(), [&] {
        if (goneAfter < 0 && observer.Command({"EXISTS", "gm:room:" + room}).integer == 0)
            goneAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
        return c.seen.Count("JoinRandomFailed") == 1;
    }, 10.0));
    EXPECT_TRUE(c.client.IsConnectedAndReady());
    ASSERT_TRUE(PumpUntil(All(), [&] {
        if (goneAfter < 0 && observer.Command({"EXISTS", "gm:room:" + room}).integer == 0)
            goneAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
        return goneAfter >= 0;
    }, 5.0));
    EXPECT_LE(goneAfter, RedisDirectory::Settings{}.expirySeconds + 0.5);

    // From then on matchmaking never sends anybody there: the next try fails at once and the
    // room the client then opens is on the live server.
    c.seen.events.clear();
    const auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(JoinOrCreate(c, 2));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count(), 2.0);
    EXPECT_EQ(n1.stats().rooms, 1u);
    EXPECT_NE(c.client.CurrentRoom()->name, room);
}

}  // namespace
