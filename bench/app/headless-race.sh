#!/usr/bin/env bash
# Times a three-truck single race played headless on one core against its floor: a bare Bullet
# program with the same track mesh and three raycast trucks for the same number of 50 Hz steps.
# Prints the game's simulated seconds per wall second, its peak memory, and the game's wall
# time over the floor's. Builds the release game first.
#
#   bash bench/app/headless-race.sh [SEED]      (GM_BENCH_RUNS=N pairs of runs, default 5;
#                                               GM_BENCH_CPU=C the core, default 0)
# Both are timed over the same frames: the game's last line counts game and wall time from the
# match scene's first frame to its results. The best of the runs is taken for each (the machine
# may be shared).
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

best_game="" best_floor="" out=""
for ((i = 0; i < runs; i++)); do
    rm -rf "$data"/*
    out="$(/usr/bin/time -f "peak memory %M KiB" taskset -c "$cpu" "$build/app/gravelmaw/gravelmaw" --headless \
            --mode single-race --arena 1 --seed "$seed" --data-dir "$data" 2>&1)"
    read -r game wall < <(echo "$out" | awk '/^match over:/ { print $5, $9 }')
    steps=$(awk -v g="$game" 'BEGIN { printf "%d", g / 0.02 + 0.5 }')
    floor="$(taskset -c "$cpu" "$build/bench/app/gravelmaw/bare-bullet-race" --layout "$here/content/data/stadium.json" \
              --steps "$steps" --trucks 3)"
    floor_wall=$(echo "$floor" | awk '{ print $6 }')
    best_game=$(awk -v a="$wall" -v b="$best_game" 'BEGIN { print (b == "" || a < b) ? a : b }')
    best_floor=$(awk -v a="$floor_wall" -v b="$best_floor" 'BEGIN { print (b == "" || a < b) ? a : b }')
done
echo "$out" | grep -v '^t='
echo "$floor"
awk -v g="$game" -v w="$best_game" -v f="$best_floor" -v n="$runs" 'BEGIN {
    printf "best of %d: game %.3f s, floor %.3f s wall\n", n, w, f
    printf "simulated seconds per wall second: %.0f\n", g / w
    printf "game over the floor: %.2f\n", w / f
}'
