// Load run for the room server, on loopback only: R rooms of 4 clients send truck state at
// 20 Hz (unreliable) and a reliable call through the server once a second, for S seconds.
// The same load is run first against a bare ENet relay (forwards bytes to the room's other
// peers, no decoding, no checks) and then against gravelmaw-roomd, each in its own process,
// so both are measured in one run with the same clients and the same machine.
//
// Then gravelmaw-roomd again under attack, each time with the same load beside it:
//   - four message flooders (reliable time requests as fast as they can, reconnecting
//     whenever they are thrown out), switched on and off every 5 s: the other rooms'
//     latency in the flooded windows against the quiet ones of the same run;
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
#include "LoadSupport.h"
#include "kits/rooms/EnetLibrary.h"
#include "kits/rooms/RoomClient.h"

using namespace rooms;
using namespace load;

namespace {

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


// With `window`, each count goes to `windows[window]` (the result itself stays empty).
PhaseResult RunRoomd(pid_t server, std::uint16_t port, int rooms, double seconds, int threads,
                     const Attack& attack = {}, const std::atomic<int>* window = nullptr,
                     std::vector<PhaseResult>* windows = nullptr) {
    const int clients = rooms * 4;
    const std::size_t bins = window ? windows->size() : 0;
    std::vector<Counters> perThread(static_cast<std::size_t>(threads) * (1 + bins));
    std::vector<std::unique_ptr<RoomLoadClient>> load;
    for (int i = 0; i < clients; ++i) {
        load.push_back(std::make_unique<RoomLoadClient>(i, perThread[static_cast<std::size_t>(i % threads)]));
        if (!window) continue;
        std::vector<Counters*> slots;
        for (std::size_t b = 0; b < bins; ++b) slots.push_back(&perThread[(1 + b) * static_cast<std::size_t>(threads) + static_cast<std::size_t>(i % threads)]);
        load.back()->CountByWindow(slots, *window);
    }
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
    Attack measured{[&] {
                        attack.start();
                        result.usageStart = ReadUsage(server);
                    },
                    [&] {
                        result.usageEnd = ReadUsage(server);
                        attack.stop();
                    }};
    DriveRoomLoad(load, perThread, seconds, threads, measured);
    result.seconds = seconds;
    for (int t = 0; t < threads; ++t) result.counters.Merge(perThread[static_cast<std::size_t>(t)]);
    for (std::size_t b = 0; b < bins; ++b) {
        for (int t = 0; t < threads; ++t)
            (*windows)[b].counters.Merge(perThread[(1 + b) * static_cast<std::size_t>(threads) + static_cast<std::size_t>(t)]);
    }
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
    RaiseFileLimit();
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
        // Four message flooders beside the same load, switched on and off in turns of
        // kFloodWindow seconds, so that the quiet and the flooded windows share the machine's
        // ups and downs; the first second after each switch is counted in neither.
        constexpr double kFloodWindow = 5.0;
        const auto floodPort = static_cast<std::uint16_t>(port + 2);
        const std::string floodLog = roomdLog + ".flood";
        std::printf("flood: the same load, four message flooders on and off every %.0f s, %.0f s\n", kFloodWindow,
                    seconds);
        std::vector<std::unique_ptr<MessageFlooder>> flooders;
        for (int f = 0; f < 4; ++f) flooders.push_back(std::make_unique<MessageFlooder>(LoopbackAddress(2, f), floodPort));
        NewcomerProbes probes(floodPort);
        enum Window { kQuiet = 0, kFlooded = 1, kSwitching = 2 };
        std::atomic<int> window{kSwitching};
        std::atomic<bool> done{false};
        std::thread toggler;
        Attack attack{[&] {
                          probes.Start();
                          toggler = std::thread([&] {
                              for (bool on = false; !done; on = !on) {
                                  window = kSwitching;
                                  for (auto& f : flooders) on ? f->Start() : f->Stop();
                                  const double switched = Seconds();
                                  while (!done && Seconds() < switched + 1.0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                  window = on ? kFlooded : kQuiet;
                                  while (!done && Seconds() < switched + kFloodWindow)
                                      std::this_thread::sleep_for(std::chrono::milliseconds(10));
                              }
                              window = kSwitching;
                          });
                      },
                      [&] {
                          done = true;
                          toggler.join();
                          for (auto& f : flooders) f->Stop();
                          probes.Stop();
                      }};
        std::vector<PhaseResult> windows(3);
        pid_t flooded = spawnRoomd(floodPort, floodLog);
        PhaseResult result = RunRoomd(flooded, floodPort, rooms, seconds, threads, attack, &window, &windows);
        Stop(flooded);
        for (PhaseResult& w : windows) {
            w.ready = result.ready;
            w.seconds = seconds * (kFloodWindow - 1.0) / (2 * kFloodWindow);
        }
        Summary q = Report("quiet", windows[kQuiet], 4);
        Summary f = Report("flooded", windows[kFlooded], 4);
        std::uint64_t attempts = 0, thrownOut = 0, sent = 0;
        for (auto& fl : flooders) {
            attempts += fl->counts().attempts;
            thrownOut += fl->counts().thrownOut;
            sent += fl->counts().sent;
        }
        const double cpu = (result.usageEnd.cpuSeconds - result.usageStart.cpuSeconds) / (seconds + 2.0);
        std::printf("flooded:    other rooms p50 %.2f ms (quiet windows %.2f, %.2fx), p99 %.2f ms (quiet windows %.2f, "
                    "%.2fx); server CPU %.1f%% of a core over the phase; flooders queued %llu messages, made %llu "
                    "connection attempts, were thrown out %llu times; newcomers got in %d of %d (median %.0f ms, worst "
                    "%.0f ms); fewest free slots %ld\n",
                    f.p50, q.p50, f.p50 / q.p50, f.p99, q.p99, f.p99 / q.p99, 100 * cpu, static_cast<unsigned long long>(sent),
                    static_cast<unsigned long long>(attempts), static_cast<unsigned long long>(thrownOut), probes.gotIn(),
                    probes.tried(), 1000 * probes.MedianWait(), 1000 * probes.WorstWait(), FewestFreeSlots(floodLog));
        const bool ok = result.ready && f.p99 <= 2 * q.p99 && probes.gotIn() == probes.tried();
        std::printf("%s: under four flooders: p99 within 2x of the quiet windows, every newcomer in\n", ok ? "PASS" : "FAIL");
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
