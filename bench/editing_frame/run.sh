#!/bin/bash
# Opening a 200,000-line Pascal file into a code editor frame against a bare QScintilla setText.
# usage: bench/editing_frame/run.sh [BUILD_FOLDER] [LINES] [ROUNDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build-bench}"
lines="${2:-200000}"
rounds="${3:-7}"

# A new build folder is made for Release; an existing one keeps its build type.
type_option=()
[ -f "$build/CMakeCache.txt" ] || type_option=(-DCMAKE_BUILD_TYPE=Release)
cmake -S "$root" -B "$build" "${type_option[@]}" >/dev/null
cmake --build "$build" -j2 --target bench_editing_frame >/dev/null
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/editing_frame/bench_editing_frame" "$lines" "$rounds"
