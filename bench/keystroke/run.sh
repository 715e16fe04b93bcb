#!/bin/bash
# A key typed at the top of a 200,000-line Pascal file, from the key event to the window's next
# drawing as the X server sees it (keystroke.py), in the real quorvel and in the same run in geany
# (the Debian package; installed here when missing) on the same file, each under Xvfb with openbox.
# The programs take turns, ROUNDS turns each; each turn types KEYS keys. Printed: each turn's
# figures, then the median of the turns' medians for each program and their ratio.
#
# usage: bench/keystroke/run.sh [BUILD_FOLDER] [ROUNDS] [KEYS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
rounds="${2:-3}"
keys="${3:-60}"

if [ -z "${QV_BENCH_UNDER_XVFB:-}" ]; then
  command -v geany >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends geany >/dev/null
  type_option=()
  [ -f "$build/CMakeCache.txt" ] || type_option=(-DCMAKE_BUILD_TYPE=Release)
  cmake -S "$root" -B "$build" "${type_option[@]}" >/dev/null
  cmake --build "$build" -j2 --target quorvel quorvel-pasls >/dev/null
  export QV_BENCH_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$rounds" "$keys"
fi

work="$(mktemp -d)"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/home" "$work/runtime" "$work/geany" "$work/src"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
cp "$build/bin/quorvel" "$build/bin/quorvel-pasls" "$work/app/"
python3 - "$work/src/big.pas" <<'PY'
import sys
lines = ["unit big;", "", "interface", "", "implementation", ""]
n = 0
while len(lines) < 199_990:
    lines += [f"procedure P{n}(A: Integer; const S: string);", "var", "  I: Integer;", "begin",
              "  for I := 0 to A do", f"    if S <> '' then WriteLn(S, I, {n}); // a comment", "end;", ""]
    n += 1
lines += ["end."]
open(sys.argv[1], "w").write("\n".join(lines[:200_000]) + "\n")
PY
echo "file: $(wc -l <"$work/src/big.pas") lines"
sleep 1
quorvel=() geany=()
for turn in $(seq 1 "$rounds"); do
  q=$(/usr/bin/python3 "$here/keystroke.py" --rounds "$keys" -- "$work/app/quorvel" "$work/src/big.pas")
  echo "turn $turn quorvel: $q"
  quorvel+=("$(sed 's/.*median_ms=\([0-9.]*\).*/\1/' <<<"$q")")
  g=$(/usr/bin/python3 "$here/keystroke.py" --rounds "$keys" -- geany -c "$work/geany" -i "$work/src/big.pas")
  echo "turn $turn geany:   $g"
  geany+=("$(sed 's/.*median_ms=\([0-9.]*\).*/\1/' <<<"$g")")
done
python3 - "${quorvel[*]}" "${geany[*]}" <<'PY'
import statistics, sys
q = statistics.median(map(float, sys.argv[1].split()))
g = statistics.median(map(float, sys.argv[2].split()))
print(f"keystroke to paint, median of the turns' medians: quorvel {q:.2f} ms, geany {g:.2f} ms, ratio {q / g:.2f}")
PY
