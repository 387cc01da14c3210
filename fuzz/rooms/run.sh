#!/usr/bin/env bash
# Builds the decoder fuzzer with clang and runs it. Usage: fuzz/rooms/run.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
seconds="${1:-600}"
build="${2:-$here/../../build-fuzz-rooms}"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
mkdir -p "$build/corpus" "$build/artifacts"
"$build/make_rooms_corpus" "$build/corpus"
"$build/rooms_decode_fuzzer" "$build/corpus" -max_total_time="$seconds" -max_len=4096 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1
