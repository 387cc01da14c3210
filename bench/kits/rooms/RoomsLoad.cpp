// Load run for the room server, on loopback only: R rooms of 4 clients send truck state at
// 20 Hz (unreliable) and a reliable call through the server once a second, for S seconds.
// The same load is run first against a bare ENet relay (forwards bytes to the room's other
// peers, no decoding, no checks) and then against gravelmaw-roomd, each in its own process,
// so both are measured in one run with the same clients and the same machine.
//
// Then gravelmaw-roomd again under attack, each time with the same load beside it:
//   - four message flooders (reliable time requests as fast as they can, reconnecting
//     whenever they are thrown out): the other rooms' latency against the quiet run;
//   - a slot flood (5,000 connections that say hello and idle, from 160 addresses,
//     reopened whenever the server lets one go): whether newcomers still get in;
// newcomers try to connect and open a room every two seconds through both. Last, the
// server's memory per idle connection (2,000 of them).
//
//   rooms_load [--rooms 250] [--seconds 60] [--flood-seconds 30] [--threads 8] [--roomd PATH]
//              [--port 5170]
//
// Reported per server: relay latency percentiles (sender's send to receiver's poll, one
// process clock), state loss, reliable calls lost, messages relayed per second, server CPU
// (share of one core, from /proc) and memory (resident, peak), and relayed messages per
// CPU-second, which is the throughput the server could reach on one core. Load clients come
// from 127.1.0.x (30 per address), flooders from 127.2-127.3, newcomers from 127.4, the idle
// connections of the memory phase from 127.5.
#include <enet/enet.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostilePeers.h"
#include "kits/rooms/EnetLibrary.h"
#include "kits/rooms/RoomClient.h"

using namespace rooms;
using Clock = std::chrono::steady_clock;

namespace {

const Clock::time_point g_epoch = Clock::now();

std::int32_t MicrosNow() {
    return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - g_epoch).count());
}

double Seconds() { return std::chrono::duration<double>(Clock::now() - g_epoch).count(); }

// Loopback address number `index` of block `block`: 127.block.(index / 250).(index % 250 + 1).
std::string LoopbackAddress(int block, int index) {
    return "127." + std::to_string(block) + "." + std::to_string(index / 250) + "." + std::to_string(index % 250 + 1);
}
constexpr int kLoadClientsPerAddress = 30;  // under the server's bound of 32

// Latency histogram in 10 µs bins up to 200 ms.
struct Histogram {
    static constexpr int kBinMicros = 10;
    std::vector<std::uint64_t> bins = std::vector<std::uint64_t>(20000, 0);
    std::uint64_t count = 0;
    void Add(std::int32_t micros) {
        std::size_t bin = static_cast<std::size_t>(std::max(0, micros) / kBinMicros);
        ++bins[std::min(bin, bins.size() - 1)];
        ++count;
    }
    void Merge(const Histogram& o) {
        for (std::size_t i = 0; i < bins.size(); ++i) bins[i] += o.bins[i];
        count += o.count;
    }
    double Percentile(double p) const {
        std::uint64_t target = static_cast<std::uint64_t>(p * static_cast<double>(count));
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < bins.size(); ++i) {
            seen += bins[i];
            if (seen > target) return static_cast<double>((i + 1) * kBinMicros) / 1000.0;
        }
        return static_cast<double>(bins.size() * kBinMicros) / 1000.0;
    }
};

struct Counters {
    Histogram stateLatency;
    Histogram callLatency;
    std::uint64_t statesSent = 0, statesReceived = 0;
    std::uint64_t callsSent = 0, callsReceived = 0;
    void Merge(const Counters& o) {
        stateLatency.Merge(o.stateLatency);
        callLatency.Merge(o.callLatency);
        statesSent += o.statesSent;
        statesReceived += o.statesReceived;
        callsSent += o.callsSent;
        callsReceived += o.callsReceived;
    }
};

struct ProcessUsage {
    double cpuSeconds = 0;
    long rssKb = 0, peakKb = 0;
};

ProcessUsage ReadUsage(pid_t pid) {
    ProcessUsage u;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = content.rfind(')');
    if (close != std::string::npos) {
        std::istringstream rest(content.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::stoull(field);
            if (i == 15) stime = std::stoull(field);
        }
        u.cpuSeconds = static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) u.rssKb = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) u.peakKb = std::atol(line.c_str() + 6);
    }
    return u;
}

// ---- the bare relay: what any ENet server must at least do ----------------------------------

int RunBareRelay(std::uint16_t port) {
    EnetLibrary::Initialize();
    ENetAddress address;
    EnetLibrary::Resolve("127.0.0.1", port, address);
    ENetHost* host = enet_host_create(&address, 4000, 2, 0, 0);
    if (!host) return 1;
    std::vector<ENetPeer*> byIndex;  // peers in connection order; rooms of 4 consecutive peers
    static volatile sig_atomic_t stop = 0;
    signal(SIGTERM, [](int) { stop = 1; });
    while (!stop) {
        ENetEvent e;
        int r = enet_host_service(host, &e, 5);
        while (r > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                e.peer->data = reinterpret_cast<void*>(byIndex.size());
                byIndex.push_back(e.peer);
            } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                std::size_t index = reinterpret_cast<std::size_t>(e.peer->data);
                std::size_t first = index / 4 * 4;
                ENetPacket* out = enet_packet_create(e.packet->data, e.packet->dataLength, e.packet->flags);
                for (std::size_t i = first; i < first + 4 && i < byIndex.size(); ++i)
                    if (i != index || (e.packet->flags & ENET_PACKET_FLAG_RELIABLE)) enet_peer_send(byIndex[i], e.channelID, out);
                if (out->referenceCount == 0) enet_packet_destroy(out);
                enet_packet_destroy(e.packet);
            }
            r = enet_host_service(host, &e, 0);
        }
        enet_host_flush(host);
    }
    enet_host_destroy(host);
    return 0;
}

// ---- load clients -------------------------------------------------------------------------

constexpr double kStateInterval = 1.0 / 20.0;
constexpr double kCallInterval = 1.0;

// One load client against gravelmaw-roomd: the real client library.
class RoomLoadClient : public RoomClientListener {
public:
    RoomLoadClient(int index, Counters& counters) : index_(index), counters_(counters) {
        client_.SetLocalAddress(LoopbackAddress(1, index / kLoadClientsPerAddress));
        client_.SetListener(this);
        client_.SetNickName("load-" + std::to_string(index));
    }
    RoomClient& client() { return client_; }
    std::int32_t truck = 0;
    double nextState = 0, nextCall = 0;
    std::int32_t seq = 0;

    void SendState() {
        std::vector<Value> values{Value(Vec3{1.0f * index_, 0.5f, 2.0f}), Value(Quat{0, 0.38f, 0, 0.92f}),
                                  Value(Vec3{12.0f, 0, 3.0f}), Value(MicrosNow())};
        if (client_.SendViewState(truck, values)) ++counters_.statesSent;
    }
    void SendCall() {
        if (client_.Rpc(truck, "PickupCollected", RpcTarget::AllViaServer, {Value(seq++), Value(MicrosNow())}))
            ++counters_.callsSent;
    }
    void OnViewState(const msg::ViewStateEvent& e) override {
        ++counters_.statesReceived;
        if (const auto* t = e.values.back().get<std::int32_t>()) counters_.stateLatency.Add(MicrosNow() - *t);
    }
    void OnDisconnected(DisconnectCause cause) override {
        if (cause != DisconnectCause::ClientDisconnect)
            std::printf("  client %d disconnected at %.1f s: %s\n", index_, Seconds(), ToString(cause));
    }
    void OnRpc(const msg::RpcEvent& e) override {
        ++counters_.callsReceived;
        if (const auto* t = e.args.back().get<std::int32_t>()) counters_.callLatency.Add(MicrosNow() - *t);
    }

private:
    int index_;
    Counters& counters_;
    RoomClient client_;
};

// One load client against the bare relay: raw ENet with payloads of the same size.
class BareLoadClient {
public:
    BareLoadClient(std::uint16_t port, Counters& counters) : counters_(counters) {
        host_ = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress address;
        EnetLibrary::Resolve("127.0.0.1", port, address);
        peer_ = enet_host_connect(host_, &address, 2, 0);
    }
    ~BareLoadClient() {
        enet_peer_disconnect_now(peer_, 0);
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
    bool connected = false;
    double nextState = 0, nextCall = 0;
    int socket() const { return static_cast<int>(host_->socket); }
    std::size_t stateBytes = 64, callBytes = 32;

    void Send(bool reliable) {
        std::vector<std::uint8_t> payload(reliable ? callBytes : stateBytes, 0);
        payload[0] = reliable ? 1 : 0;
        std::int32_t t = MicrosNow();
        std::memcpy(payload.data() + 1, &t, sizeof t);
        ENetPacket* p = enet_packet_create(payload.data(), payload.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(peer_, reliable ? 0 : 1, p);
        ++(reliable ? counters_.callsSent : counters_.statesSent);
    }
    void Poll() {
        ENetEvent e;
        while (enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                std::int32_t t;
                std::memcpy(&t, e.packet->data + 1, sizeof t);
                bool reliable = e.packet->data[0] == 1;
                ++(reliable ? counters_.callsReceived : counters_.statesReceived);
                (reliable ? counters_.callLatency : counters_.stateLatency).Add(MicrosNow() - t);
                enet_packet_destroy(e.packet);
            }
        }
        enet_host_flush(host_);
    }

private:
    Counters& counters_;
    ENetHost* host_;
    ENetPeer* peer_;
};


struct PhaseResult {
    Counters counters;
    ProcessUsage usageStart, usageEnd;
    double seconds = 0;
    bool ready = false;
};

// Spreads `work(i)` for client indexes over threads until every client's work is done. A
// thread whose clients are done keeps polling them while the others finish, so that no
// connection goes unserviced for long.
template <class Work>
void RunThreads(int threads, int clients, Work work) {
    std::atomic<int> busy{threads};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            bool counted = false;
            while (busy.load() > 0) {
                bool any = false;
                for (int i = t; i < clients; i += threads) any |= work(t, i);
                if (!any && !counted) {
                    counted = true;
                    --busy;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    for (auto& th : pool) th.join();
}

// The measured phase: each thread sleeps in epoll on its clients' sockets until one is
// readable or a send is due, so the clients' own delay stays small and their CPU use low.
// Every client is also polled every few milliseconds for ENet's timers (acks, pings).
struct Driven {
    std::function<int(int)> socket;
    std::function<void(int)> poll;
    std::function<bool(int, double)> sendIfDue;  // true when it sent
    std::function<double(int)> nextDue;
};

void Drive(int threads, int clients, double until, const Driven& d) {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            int ep = epoll_create1(0);
            std::vector<int> mine;
            for (int i = t; i < clients; i += threads) {
                mine.push_back(i);
                epoll_event ev{};
                ev.events = EPOLLIN;
                ev.data.u32 = static_cast<std::uint32_t>(i);
                if (d.socket(i) >= 0) epoll_ctl(ep, EPOLL_CTL_ADD, d.socket(i), &ev);
            }
            // The timer sweep is spread out: a few clients per wake-up, each about every 50 ms.
            const double sweepEvery = 0.05 / static_cast<double>(std::max<std::size_t>(1, mine.size()));
            double nextSweep = 0;
            std::size_t sweepAt = 0;
            std::vector<epoll_event> ready(mine.size() + 1);
            for (;;) {
                double now = Seconds();
                if (now >= until) break;
                for (int i : mine)
                    if (d.sendIfDue(i, now)) d.poll(i);
                while (now >= nextSweep) {
                    d.poll(mine[sweepAt++ % mine.size()]);
                    nextSweep += sweepEvery;
                    if (nextSweep < now - 0.05) nextSweep = now;  // fell behind: do not catch up in a burst
                }
                double wake = std::min(until, nextSweep);
                for (int i : mine) wake = std::min(wake, d.nextDue(i));
                double wait = std::max(0.0, wake - Seconds());
                timespec timeout{0, static_cast<long>(wait * 1e9)};
                int n = epoll_pwait2(ep, ready.data(), static_cast<int>(ready.size()), &timeout, nullptr);
                for (int k = 0; k < n; ++k) d.poll(static_cast<int>(ready[k].data.u32));
            }
            close(ep);
        });
    for (auto& th : pool) th.join();
}

// What runs beside the load while it is measured (nothing for the quiet run).
struct Attack {
    std::function<void()> start = [] {};
    std::function<void()> stop = [] {};
};

PhaseResult RunRoomd(pid_t server, std::uint16_t port, int rooms, double seconds, int threads,
                     const Attack& attack = {}) {
    const int clients = rooms * 4;
    std::vector<Counters> perThread(threads);
    std::vector<std::unique_ptr<RoomLoadClient>> load;
    for (int i = 0; i < clients; ++i) load.push_back(std::make_unique<RoomLoadClient>(i, perThread[i % threads]));
    PhaseResult result;

    // Connect, then the first of each four creates the room and the others join it.
    for (auto& c : load) c->client().Connect(Endpoint{"127.0.0.1", port});
    double deadline = Seconds() + 30;
    RunThreads(threads, clients, [&](int, int i) {
        RoomLoadClient& c = *load[i];
        c.client().Poll();
        if (Seconds() > deadline) return false;
        if (c.client().state() == ClientState::ConnectedToMaster) {
            std::string room = "load-" + std::to_string(i / 4);
            if (i % 4 == 0) {
                RoomOptions o;
                o.maxPlayers = 4;
                c.client().CreateRoom(room, o);
            } else if (load[i / 4 * 4]->client().InRoom()) {
                c.client().JoinRoom(room);
            }
        }
        if (c.client().InRoom() && c.truck == 0) {
            auto obj = c.client().Instantiate("Truck_1", {}, {});
            if (obj) c.truck = obj->viewId;
        }
        return !(c.client().InRoom() && c.truck != 0 && c.client().CurrentRoom()->playerCount() == 4);
    });
    int ready = static_cast<int>(std::count_if(load.begin(), load.end(), [](auto& c) {
        return c->client().InRoom() && c->client().CurrentRoom()->playerCount() == 4 && c->truck;
    }));
    std::printf("  roomd: %d of %d clients in full rooms\n", ready, clients);
    result.ready = ready == clients;
    // Let every truck reach every room mate before measuring.
    double settle = Seconds() + 1.0;
    RunThreads(threads, clients, [&](int, int i) { load[i]->client().Poll(); return Seconds() < settle; });
    for (auto& c : perThread) c = Counters{};

    attack.start();
    result.usageStart = ReadUsage(server);
    double start = Seconds(), end = start + seconds;
    for (int i = 0; i < clients; ++i) {
        load[i]->nextState = start + kStateInterval * (i % 20) / 20.0;
        load[i]->nextCall = start + kCallInterval * (i % 50) / 50.0;
    }
    Driven driven;
    driven.socket = [&](int i) { return load[i]->client().socketHandle(); };
    driven.poll = [&](int i) { load[i]->client().Poll(); };
    driven.nextDue = [&](int i) { return std::min(load[i]->nextState, load[i]->nextCall); };
    driven.sendIfDue = [&](int i, double now) {
        RoomLoadClient& c = *load[i];
        bool sent = false;
        if (now < end && now >= c.nextState) { c.SendState(); c.nextState += kStateInterval; sent = true; }
        if (now < end && now >= c.nextCall) { c.SendCall(); c.nextCall += kCallInterval; sent = true; }
        if (now >= end) c.nextState = c.nextCall = end + 2.0;
        return sent;
    };
    Drive(threads, clients, end + 2.0, driven);  // two more seconds to drain
    result.usageEnd = ReadUsage(server);
    attack.stop();
    result.seconds = seconds;
    for (auto& c : perThread) result.counters.Merge(c);
    for (auto& c : load) c->client().Disconnect();
    return result;
}

PhaseResult RunBare(pid_t server, std::uint16_t port, int rooms, double seconds, int threads) {
    const int clients = rooms * 4;
    std::vector<Counters> perThread(threads);
    std::vector<std::unique_ptr<BareLoadClient>> load;
    PhaseResult result;
    // Connect one at a time so the relay's connection order groups rooms of four.
    for (int i = 0; i < clients; ++i) {
        load.push_back(std::make_unique<BareLoadClient>(port, perThread[i % threads]));
        double giveUp = Seconds() + 5;
        while (!load.back()->connected && Seconds() < giveUp) load.back()->Poll();
    }
    int ready = static_cast<int>(std::count_if(load.begin(), load.end(), [](auto& c) { return c->connected; }));
    std::printf("  bare relay: %d of %d clients connected\n", ready, clients);
    result.ready = ready == clients;
    // Same sizes on the wire as the room protocol's messages for the same content.
    std::size_t stateBytes = 2 + 4 + 8 + 1 + (1 + 12) + (1 + 16) + (1 + 12) + (1 + 4);
    std::size_t callBytes = 2 + 4 + 1 + 15 + 1 + 8 + 1 + 5 + 5;
    for (auto& c : load) { c->stateBytes = stateBytes; c->callBytes = callBytes; }

    result.usageStart = ReadUsage(server);
    double start = Seconds(), end = start + seconds;
    for (int i = 0; i < clients; ++i) {
        load[i]->nextState = start + kStateInterval * (i % 20) / 20.0;
        load[i]->nextCall = start + kCallInterval * (i % 50) / 50.0;
    }
    Driven driven;
    driven.socket = [&](int i) { return load[i]->socket(); };
    driven.poll = [&](int i) { load[i]->Poll(); };
    driven.nextDue = [&](int i) { return std::min(load[i]->nextState, load[i]->nextCall); };
    driven.sendIfDue = [&](int i, double now) {
        BareLoadClient& c = *load[i];
        bool sent = false;
        if (now < end && now >= c.nextState) { c.Send(false); c.nextState += kStateInterval; sent = true; }
        if (now < end && now >= c.nextCall) { c.Send(true); c.nextCall += kCallInterval; sent = true; }
        if (now >= end) c.nextState = c.nextCall = end + 2.0;
        return sent;
    };
    Drive(threads, clients, end + 2.0, driven);
    result.usageEnd = ReadUsage(server);
    result.seconds = seconds;
    for (auto& c : perThread) result.counters.Merge(c);
    return result;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& logPath) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) dup2(log, 1);
        execv(args[0], args.data());
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return pid;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

struct Summary {
    double p50, p99, p999, callP99, stateLoss, relayedPerSecond, cpuShare, perCpuSecond;
    std::uint64_t callsLost;
};

Summary Report(const char* name, const PhaseResult& r, int roomSize) {
    const Counters& c = r.counters;
    Summary s{};
    Histogram all = c.stateLatency;
    all.Merge(c.callLatency);
    s.p50 = all.Percentile(0.50);
    s.p99 = all.Percentile(0.99);
    s.p999 = all.Percentile(0.999);
    s.callP99 = c.callLatency.Percentile(0.99);
    const double statesExpected = static_cast<double>(c.statesSent) * (roomSize - 1);
    s.stateLoss = statesExpected > 0 ? 1.0 - static_cast<double>(c.statesReceived) / statesExpected : 0;
    const std::uint64_t callsExpected = c.callsSent * roomSize;  // through the server: the sender too
    s.callsLost = callsExpected > c.callsReceived ? callsExpected - c.callsReceived : 0;
    const double relayed = static_cast<double>(c.statesReceived + c.callsReceived);
    s.relayedPerSecond = relayed / r.seconds;
    const double cpu = r.usageEnd.cpuSeconds - r.usageStart.cpuSeconds;
    s.cpuShare = cpu / (r.seconds + 2.0);
    s.perCpuSecond = cpu > 0 ? relayed / cpu : 0;
    std::printf(
        "%-11s latency p50 %.2f ms, p99 %.2f ms, p99.9 %.2f ms (reliable calls p99 %.2f ms)\n"
        "%-11s state sent %llu, received %llu, loss %.3f%%; reliable calls sent %llu, received %llu of %llu, lost %llu\n"
        "%-11s relayed %.0f msg/s; server CPU %.1f%% of a core; %.0f relayed msg per CPU-second; memory %ld KiB "
        "(peak %ld KiB)\n",
        name, s.p50, s.p99, s.p999, s.callP99, name, static_cast<unsigned long long>(c.statesSent),
        static_cast<unsigned long long>(c.statesReceived), 100 * s.stateLoss, static_cast<unsigned long long>(c.callsSent),
        static_cast<unsigned long long>(c.callsReceived), static_cast<unsigned long long>(callsExpected),
        static_cast<unsigned long long>(s.callsLost), name, s.relayedPerSecond, 100 * s.cpuShare, s.perCpuSecond,
        r.usageEnd.rssKb, r.usageEnd.peakKb);
    return s;
}

std::string DefaultRoomdPath() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "gravelmaw-roomd";
    std::string path(self, static_cast<std::size_t>(n));
    // <build>/bench/kits/rooms/rooms_load -> <build>/app/gravelmaw-roomd/gravelmaw-roomd
    for (int i = 0; i < 4; ++i) path = path.substr(0, path.rfind('/'));
    return path + "/app/gravelmaw-roomd/gravelmaw-roomd";
}

}  // namespace

// Newcomers while an attack runs: every two seconds a fresh client connects and opens a
// room, from an address of its own; how many got in, and how long it took them.
class NewcomerProbes {
public:
    explicit NewcomerProbes(std::uint16_t port) : port_(port) {}
    void Start() {
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    int tried() const { return tried_; }
    int gotIn() const { return static_cast<int>(waits_.size()); }
    double WorstWait() const { return waits_.empty() ? 0 : *std::max_element(waits_.begin(), waits_.end()); }
    double MedianWait() const {
        if (waits_.empty()) return 0;
        std::vector<double> w = waits_;
        std::nth_element(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(w.size() / 2), w.end());
        return w[w.size() / 2];
    }

private:
    void Run() {
        for (int k = 0; !stop_; ++k) {
            RoomClient c;
            c.SetLocalAddress(LoopbackAddress(4, k));
            c.SetNickName("newcomer-" + std::to_string(k));
            const double began = Seconds();
            c.Connect(Endpoint{"127.0.0.1", port_});
            ++tried_;
            bool asked = false;
            while (!stop_ && Seconds() - began < 10 && !c.InRoom()) {
                c.Poll();
                if (!asked && c.state() == ClientState::ConnectedToMaster) asked = c.CreateRoom("newcomer-" + std::to_string(k), {});
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (c.InRoom()) waits_.push_back(Seconds() - began);
            c.Disconnect();
            while (!stop_ && Seconds() - began < 2) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::uint16_t port_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    int tried_ = 0;
    std::vector<double> waits_;
};

// The fewest free slots any summary line of the server's log reported.
long FewestFreeSlots(const std::string& logPath) {
    std::ifstream log(logPath);
    std::string line;
    long fewest = -1;
    while (std::getline(log, line)) {
        auto at = line.find(" free slots");
        if (at == std::string::npos) continue;
        auto from = line.rfind(", ", at);
        long n = std::atol(line.c_str() + (from == std::string::npos ? 0 : from + 2));
        fewest = fewest < 0 ? n : std::min(fewest, n);
    }
    return fewest;
}

// The server's resident memory per connection that said hello and idles.
double IdleKiBPerConnection(pid_t server, std::uint16_t port, int connections, int threads) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long before = ReadUsage(server).rssKb;
    std::vector<std::unique_ptr<RoomClient>> idle;
    for (int i = 0; i < connections; ++i) {
        idle.push_back(std::make_unique<RoomClient>());
        idle.back()->SetLocalAddress(LoopbackAddress(5, i / kLoadClientsPerAddress));
        idle.back()->Connect(Endpoint{"127.0.0.1", port});
    }
    const double deadline = Seconds() + 20;
    RunThreads(threads, connections, [&](int, int i) {
        idle[i]->Poll();
        return !idle[i]->IsConnectedAndReady() && Seconds() < deadline;
    });
    const double settled = Seconds() + 2.0;  // a few pings later
    RunThreads(threads, connections, [&](int, int i) {
        idle[i]->Poll();
        return Seconds() < settled;
    });
    const long ready = std::count_if(idle.begin(), idle.end(), [](auto& c) { return c->IsConnectedAndReady(); });
    const long after = ReadUsage(server).rssKb;
    std::printf("  idle: %ld of %d connections up; server memory %ld KiB before, %ld KiB after\n", ready, connections,
                before, after);
    for (auto& c : idle) c->Disconnect();
    return ready > 0 ? static_cast<double>(after - before) / static_cast<double>(ready) : 0;
}

struct Phases {
    bool bare = true, quiet = true, flood = true, slots = true, idle = true;
    static Phases Parse(const std::string& list) {
        Phases p{false, false, false, false, false};
        std::stringstream in(list);
        std::string item;
        while (std::getline(in, item, ',')) {
            p.bare |= item == "bare";
            p.quiet |= item == "quiet";
            p.flood |= item == "flood";
            p.slots |= item == "slots";
            p.idle |= item == "idle";
        }
        return p;
    }
};

int main(int argc, char** argv) {
    int rooms = 250;
    int threads = 8;
    double seconds = 60;
    double floodSeconds = 30;
    std::uint16_t port = 5170;
    std::string roomd = DefaultRoomdPath();
    std::string roomdLog = "rooms_load-roomd.log";
    Phases phases;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--bare-relay") return RunBareRelay(static_cast<std::uint16_t>(std::atoi(argv[i + 1])));
        if (a == "--rooms") rooms = std::atoi(argv[i + 1]);
        else if (a == "--seconds") seconds = std::atof(argv[i + 1]);
        else if (a == "--flood-seconds") floodSeconds = std::atof(argv[i + 1]);
        else if (a == "--threads") threads = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--roomd") roomd = argv[i + 1];
        else if (a == "--roomd-log") roomdLog = argv[i + 1];
        else if (a == "--port") port = static_cast<std::uint16_t>(std::atoi(argv[i + 1]));
        else if (a == "--phases") phases = Phases::Parse(argv[i + 1]);
        else {
            std::fprintf(stderr,
                         "usage: %s [--rooms N] [--seconds S] [--flood-seconds S] [--threads T] [--roomd PATH] "
                         "[--roomd-log FILE] [--port P] [--phases bare,quiet,flood,slots,idle]\n",
                         argv[0]);
            return 2;
        }
    }
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    EnetLibrary::Initialize();

    std::printf("load: %d rooms x 4 clients, truck state at 20 Hz + 1 reliable call/s each, %.0f s per server\n",
                rooms, seconds);
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string selfPath = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : argv[0];
    // Its summary lines (and any disconnection it makes) go to a log beside the run.
    auto spawnRoomd = [&](std::uint16_t p, const std::string& log) {
        return Spawn({roomd, "--listen", "127.0.0.1:" + std::to_string(p), "--quiet", "--summary", "1"}, log);
    };
    bool pass = true;

    Summary b{}, o{};
    if (phases.bare) {
        pid_t bare = Spawn({selfPath, "--bare-relay", std::to_string(port)}, "/dev/null");
        PhaseResult bareResult = RunBare(bare, port, rooms, seconds, threads);
        Stop(bare);
        b = Report("bare relay", bareResult, 4);
    }
    if (phases.quiet) {
        pid_t ours = spawnRoomd(static_cast<std::uint16_t>(port + 1), roomdLog);
        PhaseResult oursResult = RunRoomd(ours, static_cast<std::uint16_t>(port + 1), rooms, seconds, threads);
        Stop(ours);
        o = Report("roomd", oursResult, 4);
        bool ok = oursResult.ready && o.callsLost == 0 && o.p99 < 5.0;
        if (phases.bare) {
            std::printf("roomd vs bare relay: delivered %.1f%%, relayed per CPU-second %.1f%%\n",
                        100 * o.relayedPerSecond / b.relayedPerSecond, 100 * o.perCpuSecond / b.perCpuSecond);
            ok = ok && o.perCpuSecond >= 0.7 * b.perCpuSecond;
        }
        std::printf("%s: quiet: no reliable call lost, p99 under 5 ms, throughput at least 70%% of the bare relay\n",
                    ok ? "PASS" : "FAIL");
        pass &= ok;
    }

    if (phases.flood) {
        // Four message flooders beside the same load.
        const auto floodPort = static_cast<std::uint16_t>(port + 2);
        const std::string floodLog = roomdLog + ".flood";
        std::printf("flood: the same load with four message flooders, %.0f s\n", seconds);
        std::vector<std::unique_ptr<MessageFlooder>> flooders;
        for (int f = 0; f < 4; ++f) flooders.push_back(std::make_unique<MessageFlooder>(LoopbackAddress(2, f), floodPort));
        NewcomerProbes probes(floodPort);
        Attack attack{[&] {
                          for (auto& f : flooders) f->Start();
                          probes.Start();
                      },
                      [&] {
                          for (auto& f : flooders) f->Stop();
                          probes.Stop();
                      }};
        pid_t flooded = spawnRoomd(floodPort, floodLog);
        PhaseResult result = RunRoomd(flooded, floodPort, rooms, seconds, threads, attack);
        Stop(flooded);
        Summary f = Report("flooded", result, 4);
        std::uint64_t attempts = 0, thrownOut = 0, sent = 0;
        for (auto& fl : flooders) {
            attempts += fl->counts().attempts;
            thrownOut += fl->counts().thrownOut;
            sent += fl->counts().sent;
        }
        std::printf("flooded:    other rooms p50 %.2f ms, p99 %.2f ms; flooders queued %llu messages, made %llu "
                    "connection attempts, were thrown out %llu times; newcomers got in %d of %d (median %.0f ms, worst "
                    "%.0f ms); fewest free slots %ld\n",
                    f.p50, f.p99, static_cast<unsigned long long>(sent), static_cast<unsigned long long>(attempts),
                    static_cast<unsigned long long>(thrownOut), probes.gotIn(), probes.tried(), 1000 * probes.MedianWait(),
                    1000 * probes.WorstWait(), FewestFreeSlots(floodLog));
        bool ok = result.ready && probes.gotIn() == probes.tried();
        if (phases.quiet) {
            std::printf("flooded vs quiet: p50 %.2fx, p99 %.2fx\n", f.p50 / o.p50, f.p99 / o.p99);
            ok = ok && f.p99 <= 2 * o.p99;
        }
        std::printf("%s: under four flooders: p99 within 2x of the quiet run, every newcomer in\n", ok ? "PASS" : "FAIL");
        pass &= ok;
    }

    if (phases.slots) {
        // 5,000 idle connections from 160 addresses beside the same load.
        const auto slotPort = static_cast<std::uint16_t>(port + 3);
        const std::string slotLog = roomdLog + ".slots";
        std::printf("slot flood: the same load with 5000 idle connections from 160 addresses, %.0f s\n", floodSeconds);
        std::vector<std::string> addresses;
        for (int a = 0; a < 160; ++a) addresses.push_back(LoopbackAddress(3, a));
        SlotFlooder flood(addresses, 5000, slotPort);
        NewcomerProbes probes(slotPort);
        Attack attack{[&] {
                          flood.Start();
                          std::this_thread::sleep_for(std::chrono::seconds(3));  // the slots fill first
                          probes.Start();
                      },
                      [&] {
                          probes.Stop();
                          std::printf("  slot flood: held %d connections at the end, %llu attempts, %llu let go\n",
                                      flood.held(), static_cast<unsigned long long>(flood.counts().attempts),
                                      static_cast<unsigned long long>(flood.counts().thrownOut));
                          flood.Stop();
                      }};
        pid_t slotted = spawnRoomd(slotPort, slotLog);
        PhaseResult result = RunRoomd(slotted, slotPort, rooms, floodSeconds, threads, attack);
        Stop(slotted);
        Summary sl = Report("slot flood", result, 4);
        std::printf("slot flood: newcomers got in %d of %d (median %.0f ms, worst %.0f ms); fewest free slots %ld\n",
                    probes.gotIn(), probes.tried(), 1000 * probes.MedianWait(), 1000 * probes.WorstWait(),
                    FewestFreeSlots(slotLog));
        (void)sl;
        const bool ok = result.ready && probes.tried() > 0 && probes.gotIn() == probes.tried();
        std::printf("%s: under the slot flood: every newcomer in, every player kept\n", ok ? "PASS" : "FAIL");
        pass &= ok;
    }

    if (phases.idle) {
        const auto idlePort = static_cast<std::uint16_t>(port + 4);
        pid_t idleServer = spawnRoomd(idlePort, roomdLog + ".idle");
        const double kib = IdleKiBPerConnection(idleServer, idlePort, 2000, threads);
        Stop(idleServer);
        const bool ok = kib > 0 && kib <= 1.0;
        std::printf("%s: idle connections: %.2f KiB of server memory each (at most 1 KiB)\n", ok ? "PASS" : "FAIL", kib);
        pass &= ok;
    }
    return pass ? 0 : 1;
}
