#!/bin/bash
# Find in Files over the FreePascal library sources (without packages/ide) for an identifier, in the
# real main window under Xvfb, against grep -rnw with the same masks on the same tree, alternately in
# the same run: wall times and their ratio, the time to the first hit painted, the longest stall of
# the window's event loop. The tree is copied to a temporary folder without packages/ide, so that
# both tools see exactly the same files.
#
# usage: bench/find_in_files/run.sh [BUILD_FOLDER] [ROUNDS] [WORD] [TREE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
rounds="${2:-7}"
word="${3:-FreeAndNil}"
tree="${4:-/usr/share/fpcsrc/3.2.2}"

type_option=()
[ -f "$build/CMakeCache.txt" ] || type_option=(-DCMAKE_BUILD_TYPE=Release)
cmake -S "$root" -B "$build" "${type_option[@]}" -DQUORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target bench_find_in_files >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
cp -r "$tree" "$work/tree"
rm -rf "$work/tree/packages/ide"
files=$(find "$work/tree" \( -name '*.pas' -o -name '*.pp' \) | wc -l)
echo "tree: $tree without packages/ide, $files files *.pas/*.pp, $(du -sh "$work/tree" | cut -f1); word: $word"
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb \
  "$build/bench/find_in_files/bench_find_in_files" "$work/tree" "$word" "$rounds"
