// Load run for room servers that share a Redis, on loopback only. First one gravelmaw-roomd
// alone carries R rooms of 4 (truck state at 20 Hz and a reliable call a second each); then N
// servers, one thread each, share a redis-server this run starts, and carry N x R rooms
// between them. Every player joins as the game's lobby does (join a random room of its mode,
// or create one when none matches) through a server picked at random, one player after the
// other while everyone already in plays; a player whose room is elsewhere is sent there.
//
//   rooms_cluster_load [--nodes 3] [--rooms 250] [--seconds 30] [--threads 8] [--roomd PATH]
//                      [--port 5270]
//
// Reported: each server's players, latency percentiles and CPU, the whole cluster's against
// the server alone, and what a join costs alone and through the directory (median, p99; how
// many found a room on the server they asked, were sent to another, or created one).
#include <sys/resource.h>

#include <map>
#include <mutex>
#include <random>

#include "LoadSupport.h"
#include "kits/rooms/EnetLibrary.h"
#include "kits/rooms/RedisConnection.h"

using namespace rooms;
using namespace load;

namespace {

struct Joins {
    Histogram all;
    int foundHere = 0, sentElsewhere = 0, created = 0, failed = 0;
};

struct Servers {
    std::vector<pid_t> pids;
    std::vector<std::uint16_t> ports;
};

// One join as the lobby does it; `true` when the player ended in a room with its truck.
bool JoinLikeTheLobby(RoomLoadClient& c, int index, Joins& joins) {
    RoomClient& client = c.client();
    const Endpoint asked = client.connectedTo();
    const double began = Seconds();
    auto pumpUntil = [&](const std::function<bool()>& done) {
        const double giveUp = Seconds() + 10;
        while (!done() && Seconds() < giveUp) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return done();
    };
    bool failedRandom = false;
    client.JoinRandomRoom({{"gameType", Value(1)}}, 4);
    pumpUntil([&] { return client.InRoom() || client.state() == ClientState::ConnectedToMaster; });
    if (!client.InRoom()) {
        failedRandom = true;
        RoomOptions options;
        options.maxPlayers = 4;
        options.customRoomProperties = {{"gameType", Value(1)}};
        options.customRoomPropertiesForLobby = {"gameType"};
        client.CreateRoom("Room " + std::to_string(100000 + index), options);
        pumpUntil([&] { return client.InRoom() || client.state() == ClientState::ConnectedToMaster; });
    }
    if (!client.InRoom()) {
        ++joins.failed;
        return false;
    }
    joins.all.Add(static_cast<std::int32_t>((Seconds() - began) * 1e6));
    if (failedRandom)
        ++joins.created;
    else if (client.connectedTo().port == asked.port)
        ++joins.foundHere;
    else
        ++joins.sentElsewhere;
    if (auto obj = client.Instantiate("Truck_1", {}, {})) c.truck = obj->viewId;
    return c.truck != 0;
}

// Connects every client to a random server, then lets them join one after the other while
// worker threads keep polling all the others.
Joins JoinEveryone(std::vector<std::unique_ptr<RoomLoadClient>>& load, const Servers& servers, int threads) {
    const int clients = static_cast<int>(load.size());
    std::mt19937 rng(5);
    for (auto& c : load) {
        const auto k = static_cast<std::size_t>(rng() % servers.ports.size());
        c->client().Connect(Endpoint{"127.0.0.1", servers.ports[k]});
    }
    std::vector<std::unique_ptr<std::mutex>> owned;
    for (int i = 0; i < clients; ++i) owned.push_back(std::make_unique<std::mutex>());
    std::atomic<bool> joining{true};
    std::vector<std::thread> pollers;
    for (int t = 0; t < threads; ++t)
        pollers.emplace_back([&, t] {
            while (joining) {
                for (int i = t; i < clients; i += threads) {
                    std::unique_lock lock(*owned[static_cast<std::size_t>(i)], std::try_to_lock);
                    if (lock) load[static_cast<std::size_t>(i)]->client().Poll();
                }
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        });
    Joins joins;
    for (int i = 0; i < clients; ++i) {
        std::lock_guard lock(*owned[static_cast<std::size_t>(i)]);
        RoomLoadClient& c = *load[static_cast<std::size_t>(i)];
        const double giveUp = Seconds() + 10;
        while (!c.client().IsConnectedAndReady() && Seconds() < giveUp) {
            c.client().Poll();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        JoinLikeTheLobby(c, i, joins);
    }
    joining = false;
    for (auto& p : pollers) p.join();
    return joins;
}

struct ServerRun {
    std::uint16_t port = 0;
    PhaseResult result;
    int players = 0;
};

// The load on `servers` for `seconds`: each client's numbers counted with the server that
// holds its room.
std::vector<ServerRun> Run(const Servers& servers, int rooms, double seconds, int threads, Joins& joins) {
    const std::size_t n = servers.ports.size();
    std::vector<Counters> counters(n * static_cast<std::size_t>(threads));
    std::vector<std::unique_ptr<RoomLoadClient>> load;
    for (int i = 0; i < rooms * 4; ++i) load.push_back(std::make_unique<RoomLoadClient>(i, counters[0]));
    joins = JoinEveryone(load, servers, threads);

    std::vector<ServerRun> runs(n);
    for (std::size_t k = 0; k < n; ++k) runs[k].port = servers.ports[k];
    for (std::size_t i = 0; i < load.size(); ++i) {
        const std::uint16_t port = load[i]->client().connectedTo().port;
        const auto k = static_cast<std::size_t>(std::find(servers.ports.begin(), servers.ports.end(), port) -
                                                servers.ports.begin());
        if (k >= n || !load[i]->client().InRoom()) continue;
        ++runs[k].players;
        load[i]->CountInto(counters[k * static_cast<std::size_t>(threads) + i % static_cast<std::size_t>(threads)]);
    }
    Attack measured{[&] {
                        for (std::size_t k = 0; k < n; ++k) runs[k].result.usageStart = ReadUsage(servers.pids[k]);
                    },
                    [&] {
                        for (std::size_t k = 0; k < n; ++k) runs[k].result.usageEnd = ReadUsage(servers.pids[k]);
                    }};
    DriveRoomLoad(load, counters, seconds, threads, measured);
    for (std::size_t k = 0; k < n; ++k) {
        runs[k].result.seconds = seconds;
        runs[k].result.ready = true;
        for (int t = 0; t < threads; ++t) runs[k].result.counters.Merge(counters[k * static_cast<std::size_t>(threads) + static_cast<std::size_t>(t)]);
    }
    for (auto& c : load) c->client().Disconnect();
    return runs;
}

bool WaitForRedis(std::uint16_t port) {
    RedisConnection redis;
    for (int i = 0; i < 100; ++i) {
        if (redis.Connect("127.0.0.1", port, 0.5) && redis.Command({"PING"}).text == "PONG") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void ReportJoins(const char* what, const Joins& j) {
    std::printf("%s: median %.2f ms, p99 %.2f ms (found on the server asked %d, sent to another %d, created %d, "
                "failed %d)\n",
                what, j.all.Percentile(0.5), j.all.Percentile(0.99), j.foundHere, j.sentElsewhere, j.created, j.failed);
}

}  // namespace

int main(int argc, char** argv) {
    int nodes = 3, rooms = 250, threads = 8;
    double seconds = 30;
    std::uint16_t port = 5270;
    std::string roomd = DefaultRoomdPath();
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--nodes") nodes = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--rooms") rooms = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (a == "--threads") threads = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--roomd") roomd = argv[i + 1];
        else if (a == "--port") port = static_cast<std::uint16_t>(std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "usage: %s [--nodes N] [--rooms R] [--seconds S] [--threads T] [--roomd PATH] [--port P]\n",
                         argv[0]);
            return 2;
        }
    }
    RaiseFileLimit();
    EnetLibrary::Initialize();
    std::printf("cluster load: %d rooms x 4 players per server, truck state at 20 Hz + 1 reliable call/s each, %.0f s\n",
                rooms, seconds);

    // One server alone.
    Servers alone{{Spawn({roomd, "--listen", "127.0.0.1:" + std::to_string(port), "--quiet"}, "rooms_cluster-alone.log")},
                  {port}};
    Joins aloneJoins;
    std::vector<ServerRun> aloneRun = Run(alone, rooms, seconds, threads, aloneJoins);
    Stop(alone.pids[0]);

    // N servers sharing a Redis.
    const auto redisPort = static_cast<std::uint16_t>(port + 1);
    pid_t redis = Spawn({"/usr/bin/redis-server", "--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--save", "",
                         "--appendonly", "no"},
                        "rooms_cluster-redis.log");
    if (!WaitForRedis(redisPort)) {
        std::printf("FAIL: redis-server did not start on port %u\n", redisPort);
        Stop(redis);
        return 1;
    }
    Servers cluster;
    for (int k = 0; k < nodes; ++k) {
        const auto p = static_cast<std::uint16_t>(port + 2 + k);
        cluster.ports.push_back(p);
        cluster.pids.push_back(Spawn({roomd, "--listen", "127.0.0.1:" + std::to_string(p), "--quiet", "--redis",
                                      "127.0.0.1:" + std::to_string(redisPort), "--node-name", "n" + std::to_string(k + 1)},
                                     "rooms_cluster-n" + std::to_string(k + 1) + ".log"));
    }
    Joins clusterJoins;
    std::vector<ServerRun> clusterRun = Run(cluster, rooms * nodes, seconds, threads, clusterJoins);
    for (pid_t pid : cluster.pids) Stop(pid);
    Stop(redis);

    Summary one = Report("alone", aloneRun[0].result, 4);
    std::printf("alone: %d players\n", aloneRun[0].players);
    PhaseResult total;
    total.seconds = seconds;
    int players = 0;
    for (std::size_t k = 0; k < clusterRun.size(); ++k) {
        const std::string name = "n" + std::to_string(k + 1);
        Report(name.c_str(), clusterRun[k].result, 4);
        std::printf("%s: %d players\n", name.c_str(), clusterRun[k].players);
        total.counters.Merge(clusterRun[k].result.counters);
        players += clusterRun[k].players;
    }
    Summary all = Report("cluster", total, 4);
    std::printf("cluster of %d: %d players (alone %d), p50 %.2f ms vs %.2f, p99 %.2f ms vs %.2f (%.2fx)\n", nodes, players,
                aloneRun[0].players, all.p50, one.p50, all.p99, one.p99, all.p99 / one.p99);
    ReportJoins("join on a server alone", aloneJoins);
    ReportJoins("join through the directory", clusterJoins);
    return players == rooms * 4 * nodes && aloneJoins.failed == 0 && clusterJoins.failed == 0 ? 0 : 1;
}
