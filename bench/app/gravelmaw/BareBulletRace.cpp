// The floor under the game's headless race (bench/app/headless-race.sh runs it beside the
// game): the same track mesh and ground, K raycast trucks built like the game's, for a given
// number of 50 Hz steps on bare Bullet. What the game costs beyond this is its own work.
//
//   bare-bullet-race --layout FILE --steps N [--trucks K]
//
// Prints "floor: N steps, K trucks, W s wall, U us a step" and how far the trucks drove.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>

#include "FloorRace.h"

namespace {

bool Number(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out > 0;
}

int Usage() {
    std::fputs("usage: bare-bullet-race --layout FILE --steps N [--trucks K]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string layoutFile;
    long long steps = 0, trucks = 3;
    if (argc % 2 == 0) return Usage();
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i], value = argv[i + 1];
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
    bench_race::FloorRace floor(layout, static_cast<int>(trucks));
    auto start = std::chrono::steady_clock::now();
    for (long long s = 0; s < steps; ++s) floor.Step();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("floor: %lld steps, %lld trucks, %.3f s wall, %.1f us a step, %lld waypoints passed, %d put back\n", steps,
                trucks, wall, wall * 1e6 / static_cast<double>(steps), floor.waypointsPassed(), floor.resets());
    return 0;
}
