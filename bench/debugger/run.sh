#!/bin/bash
# Debugging a program of 1,000 units under the real gdb: a step (F8) to the current-line mark
# painted, and the start to the first line shown against gdb's own start of the same program.
# The program's terminal here is a pseudo terminal of the benchmark's own; a terminal emulator's
# start is not counted (it starts while the debug build is checked).
# usage: bench/debugger/run.sh [BUILD_FOLDER] [UNITS] [STEPS] [ROUNDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build-bench}"
units="${2:-1000}"
steps="${3:-40}"
rounds="${4:-5}"

type_option=()
[ -f "$build/CMakeCache.txt" ] || type_option=(-DCMAKE_BUILD_TYPE=Release)
cmake -S "$root" -B "$build" "${type_option[@]}" >/dev/null
cmake --build "$build" -j2 --target bench_debugger >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/gen_program.py" "$work" "$units"
(cd "$work" && fpc -g -gl -O- -vi-n-h-w- big.pas >/dev/null)
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/bench/debugger/bench_debugger" "$work/big" "$work/big.pas" "$steps" "$rounds"
