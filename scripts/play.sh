#!/usr/bin/env bash
# Builds the game (release) and runs it: a window when a display exists, otherwise a
# headless match. Extra arguments go to the game.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${GM_BUILD_DIR:-$here/build/release}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGM_TESTS=OFF -DGM_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target gravelmaw
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "no display found: playing headless"
  args=(--headless "${args[@]}")
fi
exec "$build/app/gravelmaw/gravelmaw" "${args[@]}"
