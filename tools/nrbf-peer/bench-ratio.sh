#!/usr/bin/env bash
# Times encode + decode of the save benchmark's record with our codec and with Mono's binary
# formatter in the same run, and prints the ratio.
#   tools/nrbf-peer/bench-ratio.sh [BUILD_DIR]   (default build/release; builds bench_state there)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root="$here/../.."
build=${1:-$root/build/release}
if [ ! -d "$build" ]; then cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null; fi
cmake --build "$build" --target bench_state >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$here/build.sh" "$tmp" >/dev/null
ours=$("$build/bench/state/bench_state" --benchmark_filter=BM_EncodeDecode --benchmark_min_time=2 --benchmark_format=csv 2>/dev/null |
  awk -F, '/BM_EncodeDecode/ { print $3 }')
theirs=$(mono "$tmp/SirenCity.exe" bench 3)
echo "ours: ${ours} ns per encode + decode"
echo "$theirs"
echo "$theirs" | awk -v ours="$ours" '{ printf "ratio: %.1fx faster than the formatter\n", $2 / ours }'
