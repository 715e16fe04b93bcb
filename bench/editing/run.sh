#!/bin/sh
# Builds and runs the editing engine benchmark. Usage: bench/editing/run.sh [build folder]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-bench}
cmake -S "$here/../.." -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_editing -j2 >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build/bench/editing/bench_editing" memory bare
"$build/bench/editing/bench_editing" memory lexer
"$build/bench/editing/bench_editing"
