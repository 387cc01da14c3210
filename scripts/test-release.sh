#!/usr/bin/env bash
# Builds everything as Release (optimised, no sanitizers) and runs the whole test suite again:
# a test that passes only under the sanitizers' memory layout and timing is wrong.
# GM_BENCH=OFF leaves the benchmarks out of the build (CI does).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${GM_RELEASE_BUILD_DIR:-$here/build/release}"
jobs="${GM_JOBS:-$(nproc)}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGM_BENCH="${GM_BENCH:-ON}" >/dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
