#!/bin/sh
# Completion and definition latency of quorvel-pasls as an editor sees it: a generated unit of
# 5,000+ lines using 20 FreePascal library units, each request timed from writing it to reading
# its answer. Targets: median at most 20 ms, 99th percentile at most 100 ms.
# Usage: bench/insight_server/run.sh [build folder] [FreePascal sources] [rounds]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-bench}
src=${2:-$(ls -d /usr/share/fpcsrc/* 2>/dev/null | sort -V | tail -n 1)}
rounds=${3:-3}
[ -d "$src" ] || { echo "no FreePascal sources (install fpc-source)"; exit 1; }
cmake -S "$here/../.." -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_insight_server quorvel-pasls -j2 >/dev/null
build=$(cd "$build" && pwd)
"$build/bench/insight_server/bench_insight_server" "$build/bin/quorvel-pasls" "$src" "$rounds"
