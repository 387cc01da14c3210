#!/usr/bin/env bash
# Times a three-truck single race played headless on one core: simulated seconds per wall
# second and peak memory. Builds the release game first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${GM_BUILD_DIR:-$here/build/release}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGM_TESTS=OFF -DGM_BENCH=OFF >/dev/null
cmake --build "$build" --target gravelmaw >/dev/null
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
out="$(/usr/bin/time -f "peak memory %M KiB" taskset -c 0 "$build/app/gravelmaw/gravelmaw" --headless \
        --mode single-race --arena 1 --seed "${1:-11}" --data-dir "$data" 2>&1)"
echo "$out" | grep -v '^t='
echo "$out" | awk '/^match over:/ { g = $5; w = $9; printf "simulated seconds per wall second: %.0f\n", g / w }'
