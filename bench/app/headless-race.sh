#!/usr/bin/env bash
# Times a three-truck single race played headless on one core against its floor: a bare Bullet
# program with the same track mesh and three raycast trucks for the same number of 50 Hz steps.
# Prints the game's simulated seconds per wall second, its peak memory, and the game's time
# over the floor's. Builds the release game first.
#
#   bash bench/app/headless-race.sh [SEED]      (GM_BENCH_RUNS=N rounds, default 5;
#                                               GM_BENCH_CPU=C the core, default 0)
# Both are timed over the same frames: the game's last line counts game, wall and processor
# time from the match scene's first frame to its results. Each round runs the game, the floor
# (Bullet's stock vehicle raycaster) and the floor with the wheel rays kept off the chassis;
# the best of the rounds is taken for each. Processor time leaves out the time other programs
# had the core, so on a shared machine it is the steadier of the two.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${GM_BUILD_DIR:-$here/build/release}"
seed="${1:-11}"
runs="${GM_BENCH_RUNS:-5}"
cpu="${GM_BENCH_CPU:-0}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGM_BENCH=ON >/dev/null
cmake --build "$build" --target gravelmaw bare-bullet-race >/dev/null
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

best() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }'; }
game_wall="" game_cpu="" floor_wall="" floor_cpu="" strict_cpu="" out="" floor=""
for ((i = 0; i < runs; i++)); do
    rm -rf "${data:?}"/*
    out="$(/usr/bin/time -f "peak memory %M KiB" taskset -c "$cpu" "$build/app/gravelmaw/gravelmaw" --headless \
            --mode single-race --arena 1 --seed "$seed" --data-dir "$data" 2>&1)"
    read -r game wall gcpu < <(echo "$out" | awk '/^match over:/ { print $5, $9, $13 }')
    steps=$(awk -v g="$game" 'BEGIN { printf "%d", g / 0.02 + 0.5 }')
    floor="$(taskset -c "$cpu" "$build/bench/app/gravelmaw/bare-bullet-race" --layout "$here/content/data/stadium.json" \
              --steps "$steps" --trucks 3)"
    strict="$(taskset -c "$cpu" "$build/bench/app/gravelmaw/bare-bullet-race" --layout "$here/content/data/stadium.json" \
              --steps "$steps" --trucks 3 --rays-skip-chassis)"
    game_wall=$(best "$wall" "$game_wall")
    game_cpu=$(best "$gcpu" "$game_cpu")
    floor_wall=$(best "$(echo "$floor" | awk '{ print $6 }')" "$floor_wall")
    floor_cpu=$(best "$(echo "$floor" | awk '{ print $9 }')" "$floor_cpu")
    strict_cpu=$(best "$(echo "$strict" | awk '{ print $9 }')" "$strict_cpu")
done
echo "$out" | grep -v '^t='
echo "$floor"
awk -v g="$game" -v gw="$game_wall" -v gc="$game_cpu" -v fw="$floor_wall" -v fc="$floor_cpu" -v sc="$strict_cpu" \
    -v n="$runs" 'BEGIN {
    printf "best of %d: game %.3f s wall, %.3f s cpu; floor %.3f s wall, %.3f s cpu\n", n, gw, gc, fw, fc
    printf "simulated seconds per wall second: %.0f (per processor second: %.0f)\n", g / gw, g / gc
    printf "game over the floor: %.2f wall, %.2f cpu\n", gw / fw, gc / fc
    printf "game over a floor whose wheel rays skip the chassis: %.2f cpu (that floor %.3f s)\n", gc / sc, sc
}'
