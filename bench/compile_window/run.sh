#!/bin/bash
# A verbose compile (-va, -B) of a generated program of many units, compiled from the real main
# window (TqvMainForm::StartCompile with the messages panel shown) under Xvfb, against the compiler
# alone with its output sent to /dev/null, alternately in the same run: the ratio of wall times, and
# the longest stall of the window's event loop during the compile (a 10 ms timer's worst lateness).
#
# usage: bench/compile_window/run.sh [BUILD_FOLDER] [ROUNDS] [UNITS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
rounds="${2:-7}"
units="${3:-1100}"

type_option=()
[ -f "$build/CMakeCache.txt" ] || type_option=(-DCMAKE_BUILD_TYPE=Release)
cmake -S "$root" -B "$build" "${type_option[@]}" -DQUORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target bench_compile_window >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
python3 "$root/bench/compilation/gen_program.py" "$work/prog" "$units" 2
count=$(cd "$work/prog" && fpc -va -B bigprog.pas 2>&1 | wc -l)
echo "program of $units units; fpc -va -B writes $count lines (a few thousand more once the project's fp.cfg exists)"
[ "$count" -ge 100000 ] || echo "note: fewer than 100,000 lines; give more units as the third argument" >&2
# Each round prints its figures as it ends, so a failure later on keeps the rounds already done.
if ! xvfb-run -a -e "$work/xvfb.log" -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb \
  "$build/bench/compile_window/bench_compile_window" "$work/prog/bigprog.pas" "$rounds"; then
  echo "the benchmark stopped early; the X server's last words:" >&2
  tail -n 5 "$work/xvfb.log" >&2
  exit 1
fi
