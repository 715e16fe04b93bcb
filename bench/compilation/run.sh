#!/bin/bash
# Compilation benchmarks: prints the figures.
#  (a) "quorvel -build" against calling fpc directly with the same switches, on a generated
#      multi-unit program of a few seconds, run alternately; ratio of wall times.
#  (b) the messages panel receiving a -va compile of about 40,000 lines, against the compiler alone
#      with its output sent to /dev/null; with the peak memory.
# usage: bench/compilation/run.sh [BUILD_FOLDER] [ROUNDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build-bench}"
rounds="${2:-5}"

# A new build folder is made for Release; an existing one keeps its build type.
type_option=()
[ -f "$build/CMakeCache.txt" ] || type_option=(-DCMAKE_BUILD_TYPE=Release)
cmake -S "$root" -B "$build" "${type_option[@]}" >/dev/null || echo "note: cmake reported errors; building the benchmark targets anyway" >&2
cmake --build "$build" -j2 --target quorvel bench_messages_panel >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
# A copy of the program in a folder of its own: its settings file lands there.
mkdir -p "$work/app"
cp "$build/bin/quorvel" "$work/app/quorvel"

now() { date +%s.%N; }

echo "== (a) -build against fpc directly"
python3 "$here/gen_program.py" "$work/big" 24 60
# The first run creates fp.cfg with the default mode; the direct calls use the same switches.
"$work/app/quorvel" -build "$work/big/bigprog.pas" >/dev/null
switches=$(awk '/^#IFDEF RELEASE/{f=1;next} /^#ENDIF/{f=0} f{print $1}' "$work/big/fp.cfg" | tr -d '\r' | tr '\n' ' ')
echo "switches: $switches"
ratios=()
for i in $(seq "$rounds"); do
  # The order alternates, so a trend in the machine's load does not favour one side.
  for side in $( ((i % 2)) && echo "fpc quorvel" || echo "quorvel fpc"); do
    t0=$(now)
    if [ "$side" = fpc ]; then
      (cd "$work/big" && fpc $switches -B "$work/big/bigprog.pas" >/dev/null)
      direct=$(awk "BEGIN{print $(now) - $t0}")
    else
      "$work/app/quorvel" -build "$work/big/bigprog.pas" >/dev/null
      viaquorvel=$(awk "BEGIN{print $(now) - $t0}")
    fi
  done
  ratio=$(awk "BEGIN{print $viaquorvel / $direct}")
  ratios+=("$ratio")
  printf 'round %d: fpc %.3f s, quorvel -build %.3f s, ratio %.3f\n' "$i" "$direct" "$viaquorvel" "$ratio"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -g | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}')
printf 'median ratio quorvel -build / fpc: %.3f (target <= 1.05)\n' "$median"

echo "== (b) messages panel under a -va compile"
python3 "$here/gen_program.py" "$work/verbose" 400 2
"$build/bench/compilation/bench_messages_panel" "$work/verbose/bigprog.pas" "$rounds"
