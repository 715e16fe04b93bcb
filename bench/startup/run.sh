#!/bin/bash
# Start-up of the real quorvel to its first painted main window under Xvfb, with the welcome page
# listing three recent projects, and its resident memory 3 s after the start.
#
# A copy of the binary goes into a temporary folder beside a quorvel.recents.ini naming three
# existing .qpr files (no settings file: a first start with the default window). first_paint.py
# starts it and watches the X server: "map" is when the main window became visible, "paint" when
# the server first saw the window's contents drawn (DAMAGE extension), both from just before the
# exec. RSS is VmRSS from /proc/PID/status at 3 s. One warm-up run is not counted; the figures are
# medians of ROUNDS runs.
#
# usage: bench/startup/run.sh [BUILD_FOLDER] [ROUNDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
rounds="${2:-9}"

if [ -z "${QV_BENCH_UNDER_XVFB:-}" ]; then
  type_option=()
  [ -f "$build/CMakeCache.txt" ] || type_option=(-DCMAKE_BUILD_TYPE=Release)
  cmake -S "$root" -B "$build" "${type_option[@]}" >/dev/null
  cmake --build "$build" -j2 --target quorvel >/dev/null
  export QV_BENCH_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build" "$rounds"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
cp "$build/bin/quorvel" "$work/app/quorvel"
{
  echo "[Recents]"
  i=0
  for name in Alpha Beta Gamma; do
    mkdir -p "$work/projects/$name"
    printf 'program %s;\n\nbegin\n  WriteLn(%s);\nend.\n' "$name" "'$name'" >"$work/projects/$name/$name.qpr"
    echo "$work/projects/$name/$name.qpr=$i"
    i=$((i + 1))
  done
} >"$work/app/quorvel.recents.ini"

median() { sort -g | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }
field() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p"; }

echo "start-up of $build/bin/quorvel (copied to a temporary folder), welcome page with 3 recent projects"
# Warm-up run (not counted); QV_BENCH_SHOT=FILE.png keeps a screenshot of its window at 3 s.
shot=()
[ -z "${QV_BENCH_SHOT:-}" ] || shot=(--shot "$QV_BENCH_SHOT")
/usr/bin/python3 "$here/first_paint.py" "${shot[@]}" -- "$work/app/quorvel" >/dev/null
results=()
for i in $(seq "$rounds"); do
  line=$(/usr/bin/python3 "$here/first_paint.py" -- "$work/app/quorvel")
  echo "round $i: $line"
  results+=("$line")
done
[ ! -e "$work/app/quorvel.config.xml" ] || echo "note: a settings file appeared; rounds after the first were not first starts" >&2
for key in map paint last_paint rss_mb hwm_mb; do
  printf '%s\n' "${results[@]}" | field "$key" | median >"$work/$key"
done
printf 'median of %d rounds: window mapped %.3f s, first paint %.3f s (target <= 0.25 s), last paint before 3 s %.3f s\n' \
  "$rounds" "$(cat "$work/map")" "$(cat "$work/paint")" "$(cat "$work/last_paint")"
printf 'resident memory 3 s after start: %.1f MB (target <= 60 MB), peak resident %.1f MB\n' \
  "$(cat "$work/rss_mb")" "$(cat "$work/hwm_mb")"
