#!/usr/bin/env bash
# Builds the reader's fuzz target with clang and runs it.
#   bash fuzz/nrbf/run.sh [SECONDS] [extra libFuzzer flags...]
# The corpus starts from streams of the reference serialiser (when mono is there) and
# grows in build-fuzz/corpus; crashes land in build-fuzz/artifacts.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${GM_FUZZ_BUILD_DIR:-$repo/build-fuzz}"
seconds="${1:-600}"
shift || true

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

mkdir -p "$build/corpus" "$build/artifacts"
if [ -z "$(ls -A "$build/corpus")" ] && command -v mcs >/dev/null && command -v mono >/dev/null; then
  checker="$repo/tools/nrbf-mono-checker"
  mcs -nologo -out:"$build/GravelmawData.exe" "$checker/GravelmawData.cs" "$checker/Checker.cs"
  mono "$build/GravelmawData.exe" probe-write "$build/corpus/probe.bin"
  for kind in typical fresh nulls shared spare empty; do
    mono "$build/GravelmawData.exe" save-write "$kind" "$build/corpus/save-$kind.bin"
  done
fi

exec "$build/nrbf_reader_fuzz" "$build/corpus" -max_total_time="$seconds" -max_len=8192 \
  -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$@"
