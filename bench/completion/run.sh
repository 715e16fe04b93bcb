#!/bin/bash
# Ctrl+Space to the completion list painted, in the real quorvel with its language server, under
# Xvfb with openbox, measured from outside (completion.py: XTEST key, DAMAGE on the list's window).
# The program is a "uses SysUtils" one, the caret after "IntTo". Printed: each turn's figures, then
# the median of the turns' medians. Each turn starts the program afresh (a cold index cache in the
# first turn only: the cache folder is kept between turns).
#
# usage: bench/completion/run.sh [BUILD_FOLDER] [TURNS] [ROUNDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
turns="${2:-3}"
rounds="${3:-30}"

if [ -z "${QV_BENCH_UNDER_XVFB:-}" ]; then
  type_option=()
  [ -f "$build/CMakeCache.txt" ] || type_option=(-DCMAKE_BUILD_TYPE=Release)
  cmake -S "$root" -B "$build" "${type_option[@]}" >/dev/null
  cmake --build "$build" -j2 --target quorvel quorvel-pasls >/dev/null
  export QV_BENCH_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$turns" "$rounds"
fi

work="$(mktemp -d)"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/home" "$work/runtime" "$work/src"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
cp "$build/bin/quorvel" "$build/bin/quorvel-pasls" "$work/app/"
printf 'program numbers;\nuses SysUtils;\nbegin\n  WriteLn(IntTo\nend.\n' >"$work/src/numbers.qpr"
sleep 1
medians=()
for turn in $(seq 1 "$turns"); do
  q=$(/usr/bin/python3 "$here/completion.py" --rounds "$rounds" -- "$work/app/quorvel" "$work/src/numbers.qpr")
  echo "turn $turn: $q"
  medians+=("$(sed 's/.*median_ms=\([0-9.]*\).*/\1/' <<<"$q")")
done
python3 - "${medians[*]}" <<'PY'
import statistics, sys
m = statistics.median(map(float, sys.argv[1].split()))
print(f"Ctrl+Space to the completion list painted, median of the turns' medians: {m:.2f} ms")
PY
