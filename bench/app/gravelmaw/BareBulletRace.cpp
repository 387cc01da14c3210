// The floor under the game's headless race (bench/app/headless-race.sh runs it beside the
// game): the same track mesh and ground, K raycast trucks built like the game's, for a given
// number of 50 Hz steps on bare Bullet. What the game costs beyond this is its own work.
//
//   bare-bullet-race --layout FILE --steps N [--trucks K] [--rays-skip-chassis]
//
// Prints "floor: N steps, K trucks, W s wall, C s cpu, U us a step" and how far the trucks
// drove. The processor time leaves out the time another program had the core.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "FloorRace.h"

namespace {

bool Number(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out > 0;
}

int Usage() {
    std::fputs("usage: bare-bullet-race --layout FILE --steps N [--trucks K] [--rays-skip-chassis]\n", stderr);
    return 2;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    std::string layoutFile;
    long long steps = 0, trucks = 3;
    bool raysSkipChassis = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--rays-skip-chassis") {
            raysSkipChassis = true;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        std::string value = argv[++i];
        bool ok = option == "--layout" ? (layoutFile = value, true)
                  : option == "--steps" ? Number(value, steps)
                  : option == "--trucks" ? Number(value, trucks)
                                         : false;
        if (!ok) return Usage();
    }
    if (layoutFile.empty() || steps <= 0) return Usage();
    std::string error;
    content::TrackLayout layout = content::TrackLayout::FromFile(layoutFile, error);
    if (!error.empty()) {
        std::fprintf(stderr, "bare-bullet-race: %s\n", error.c_str());
        return 1;
    }
    bench_race::FloorRace floor(layout, static_cast<int>(trucks), raysSkipChassis);
    auto start = std::chrono::steady_clock::now();
    double cpuStart = CpuSeconds();
    for (long long s = 0; s < steps; ++s) floor.Step();
    double cpu = CpuSeconds() - cpuStart;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("floor: %lld steps, %lld trucks, %.3f s wall, %.3f s cpu, %.1f us a step, %lld waypoints passed, %d put back\n",
                steps, trucks, wall, cpu, cpu * 1e6 / static_cast<double>(steps), floor.waypointsPassed(), floor.resets());
    return 0;
}
