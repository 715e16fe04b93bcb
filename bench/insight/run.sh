#!/bin/sh
# Code insight engine benchmark: the FreePascal library (Debian's fpc-source, without packages/ide)
# indexed cold (no index cache; the sources already in the page cache) and warm (from the cache),
# completion and declaration in a 5,000-line unit using 20 units, and a parse of every library
# source with the count of files whose parse reported an error.
# Usage: bench/insight/run.sh [build folder] [source tree]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-bench}
src=${2:-/usr/share/fpcsrc/3.2.2}
[ -d "$src/rtl" ] || { echo "no sources at $src (install fpc-source)"; exit 1; }
cmake -S "$here/../.." -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_insight -j2 >/dev/null
bench=$(cd "$build" && pwd)/bench/insight/bench_insight
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FPCDIR="$src"
echo "machine: $(nproc) cores; sources: $(find "$src/rtl" "$src/packages" -path "$src/packages/ide" -prune -o -type f \( -name '*.pp' -o -name '*.pas' -o -name '*.inc' -o -name '*.p' \) -print | wc -l) files"
# the files in the page cache, as after a build or an earlier run
find "$src/rtl" "$src/packages" -type f -exec cat {} + >/dev/null
echo "== cold index"
"$bench" index "$work/cache"
echo "== warm index"
"$bench" index "$work/cache"
echo "== queries"
"$bench" queries "$work/queries"
echo "== every source parsed"
"$bench" parseall "$src"
