#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them.
#   bash fuzz/nrbf/run.sh [SECONDS] [extra libFuzzer flags...]
#   GM_FUZZ_TARGET=save_record_fuzz bash fuzz/nrbf/run.sh 600
# Targets: nrbf_reader_fuzz (default; the reader and writer on any stream) and
# save_record_fuzz (the save record read from any stream). The corpus starts from streams
# of the reference serialiser (when mono is there) and grows in build-fuzz/corpus-TARGET;
# crashes land in build-fuzz/artifacts-TARGET.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="${GM_FUZZ_BUILD_DIR:-$repo/build-fuzz}"
target="${GM_FUZZ_TARGET:-nrbf_reader_fuzz}"
seconds="${1:-600}"
shift || true

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

corpus="$build/corpus-$target"
artifacts="$build/artifacts-$target"
mkdir -p "$corpus" "$artifacts"
if [ -z "$(ls -A "$corpus")" ] && command -v mcs >/dev/null && command -v mono >/dev/null; then
  checker="$repo/tools/nrbf-mono-checker"
  mcs -nologo -out:"$build/GravelmawData.exe" "$checker/GravelmawData.cs" "$checker/Checker.cs"
  mono "$build/GravelmawData.exe" probe-write "$corpus/probe.bin"
  for kind in typical fresh nulls shared spare empty; do
    mono "$build/GravelmawData.exe" save-write "$kind" "$corpus/save-$kind.bin"
  done
fi

exec "$build/$target" "$corpus" -max_total_time="$seconds" -max_len=8192 \
  -rss_limit_mb=2048 -artifact_prefix="$artifacts/" -print_final_stats=1 "$@"
