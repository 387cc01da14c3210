#pragma once
// What the load runs share: the clients that play the load (truck state at 20 Hz, a reliable
// call a second), the threads that drive them, latency histograms, the servers' CPU and
// memory from /proc, and the report.
#include <enet/enet.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/epoll.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kits/rooms/RoomClient.h"

namespace load {

using namespace rooms;
using Clock = std::chrono::steady_clock;

inline const Clock::time_point g_epoch = Clock::now();

inline std::int32_t MicrosNow() {
    return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - g_epoch).count());
}

inline double Seconds() { return std::chrono::duration<double>(Clock::now() - g_epoch).count(); }

// Loopback address number `index` of block `block`: 127.block.(index / 250).(index % 250 + 1).
inline std::string LoopbackAddress(int block, int index) {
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

inline ProcessUsage ReadUsage(pid_t pid) {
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

// ---- load clients -------------------------------------------------------------------------

constexpr double kStateInterval = 1.0 / 20.0;
constexpr double kCallInterval = 1.0;

// One load client against gravelmaw-roomd: the real client library.
class RoomLoadClient : public RoomClientListener {
public:
    RoomLoadClient(int index, Counters& counters) : index_(index), counters_(&counters) {
        client_.SetLocalAddress(LoopbackAddress(1, index / kLoadClientsPerAddress));
        client_.SetListener(this);
        client_.SetNickName("load-" + std::to_string(index));
        // Why a server closed a connection is worth a line; the rest of the client's log is not.
        client_.SetLogSink([index](const std::string& line) {
            if (line.find("closed the connection") != std::string::npos) std::printf("  client %d: %s\n", index, line.c_str());
        });
    }
    RoomClient& client() { return client_; }
    // Where what it measures from now on is counted.
    void CountInto(Counters& counters) { counters_ = &counters; }
    // Counts into bins[window] from now on, whatever the window is at each count (for
    // windows of one run told apart).
    void CountByWindow(std::vector<Counters*> bins, const std::atomic<int>& window) {
        bins_ = std::move(bins);
        window_ = &window;
    }
    std::int32_t truck = 0;
    double nextState = 0, nextCall = 0;
    std::int32_t seq = 0;

    void SendState() {
        std::vector<Value> values{Value(Vec3{1.0f * index_, 0.5f, 2.0f}), Value(Quat{0, 0.38f, 0, 0.92f}),
                                  Value(Vec3{12.0f, 0, 3.0f}), Value(MicrosNow())};
        if (client_.SendViewState(truck, values)) ++counters().statesSent;
    }
    void SendCall() {
        if (client_.Rpc(truck, "PickupCollected", RpcTarget::AllViaServer, {Value(seq++), Value(MicrosNow())}))
            ++counters().callsSent;
    }
    void OnViewState(const msg::ViewStateEvent& e) override {
        ++counters().statesReceived;
        if (const auto* t = e.values.back().get<std::int32_t>()) counters().stateLatency.Add(MicrosNow() - *t);
    }
    void OnDisconnected(DisconnectCause cause) override {
        if (cause != DisconnectCause::ClientDisconnect)
            std::printf("  client %d disconnected at %.1f s: %s\n", index_, Seconds(), ToString(cause));
    }
    void OnRpc(const msg::RpcEvent& e) override {
        ++counters().callsReceived;
        if (const auto* t = e.args.back().get<std::int32_t>()) counters().callLatency.Add(MicrosNow() - *t);
    }

private:
    Counters& counters() { return window_ ? *bins_[static_cast<std::size_t>(window_->load())] : *counters_; }

    int index_;
    Counters* counters_;
    std::vector<Counters*> bins_;
    const std::atomic<int>* window_ = nullptr;
    RoomClient client_;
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
inline void RunThreads(int threads, int clients, Work work) {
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

inline void Drive(int threads, int clients, double until, const Driven& d) {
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

inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& logPath) {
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

inline void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

struct Summary {
    double p50, p99, p999, callP99, stateLoss, relayedPerSecond, cpuShare, perCpuSecond;
    std::uint64_t callsLost;
};

inline Summary Report(const char* name, const PhaseResult& r, int roomSize) {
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

// Thousands of clients need as many sockets as the system allows.
inline void RaiseFileLimit() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
}

inline std::string DefaultRoomdPath() {
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "gravelmaw-roomd";
    std::string path(self, static_cast<std::size_t>(n));
    // <build>/bench/kits/rooms/rooms_load -> <build>/app/gravelmaw-roomd/gravelmaw-roomd
    for (int i = 0; i < 4; ++i) path = path.substr(0, path.rfind('/'));
    return path + "/app/gravelmaw-roomd/gravelmaw-roomd";
}


// Drives clients already in their rooms, each with its truck: state at 20 Hz and a call a
// second for `seconds`, then two more to drain. `counters` are zeroed after a second of
// settling; `around.start` runs right before the measured time, `around.stop` right after.
inline void DriveRoomLoad(std::vector<std::unique_ptr<RoomLoadClient>>& load, std::vector<Counters>& counters,
                          double seconds, int threads, const Attack& around = {}) {
    const int clients = static_cast<int>(load.size());
    // Let every truck reach every room mate before measuring.
    double settle = Seconds() + 1.0;
    RunThreads(threads, clients, [&](int, int i) { load[i]->client().Poll(); return Seconds() < settle; });
    for (auto& c : counters) c = Counters{};

    around.start();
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
    around.stop();
}

}  // namespace load
