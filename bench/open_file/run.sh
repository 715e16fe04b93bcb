#!/bin/bash
# Opening a 200,000-line Pascal file named on the command line: the real quorvel to the first paint
# of its window showing the file, against a bare QScintilla editor (bench_open_bare: read the file,
# setText, show) of the same window size, in the same run under Xvfb.
#
# Both are measured from outside by ../startup/first_paint.py: from just before the exec to the
# server's first drawing into the window (DAMAGE extension). Each program also starts once without
# the file, so the share of the file itself is shown: (with file - without file). Rounds alternate
# the order of the four runs; the figures are medians after one warm-up round.
#
# usage: bench/open_file/run.sh [BUILD_FOLDER] [ROUNDS] [LINES]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
rounds="${2:-7}"
lines="${3:-200000}"

if [ -z "${QV_BENCH_UNDER_XVFB:-}" ]; then
  type_option=()
  [ -f "$build/CMakeCache.txt" ] || type_option=(-DCMAKE_BUILD_TYPE=Release)
  cmake -S "$root" -B "$build" "${type_option[@]}" -DQUORVEL_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j2 --target quorvel bench_open_bare >/dev/null
  export QV_BENCH_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$build" "$rounds" "$lines"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/home" "$work/runtime" "$work/src"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
cp "$build/bin/quorvel" "$work/app/quorvel"
file="$work/src/big.pas"
python3 "$here/gen_source.py" "$file" "$lines"
# The bare editor gets the size of the program's first-start window.
width=480
height=480

run() { # run NAME: prints the figures of one run
  case "$1" in
    quorvel_file) /usr/bin/python3 "$here/../startup/first_paint.py" --settle 2 -- "$work/app/quorvel" "$file" ;;
    quorvel_empty) /usr/bin/python3 "$here/../startup/first_paint.py" --settle 2 -- "$work/app/quorvel" ;;
    bare_file) /usr/bin/python3 "$here/../startup/first_paint.py" --settle 2 -- "$build/bench/open_file/bench_open_bare" $width $height "$file" ;;
    bare_empty) /usr/bin/python3 "$here/../startup/first_paint.py" --settle 2 -- "$build/bench/open_file/bench_open_bare" $width $height ;;
  esac
}
median() { sort -g | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }
field() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p"; }

echo "open $lines lines ($(du -h "$file" | cut -f1)) named on the command line: quorvel against a bare QsciScintilla setText"
shot=()
[ -z "${QV_BENCH_SHOT:-}" ] || shot=(--shot "$QV_BENCH_SHOT")
/usr/bin/python3 "$here/../startup/first_paint.py" "${shot[@]}" --settle 2 -- "$work/app/quorvel" "$file" >/dev/null
for name in quorvel_empty bare_file bare_empty; do run $name >/dev/null; done
order=(quorvel_file bare_file quorvel_empty bare_empty)
for i in $(seq "$rounds"); do
  # Rotate the order so that no run always follows the same one.
  for j in 0 1 2 3; do
    name=${order[$(((i + j) % 4))]}
    line=$(run "$name")
    echo "round $i $name: $line"
    echo "$line" >>"$work/$name"
  done
done
for name in "${order[@]}"; do
  for key in paint last_paint rss_mb; do
    field "$key" <"$work/$name" | median >"$work/$name.$key"
  done
done
v() { cat "$work/$1.$2"; }
printf 'median of %d rounds, seconds from exec to first paint (last paint within 2 s), resident MB at 2 s:\n' "$rounds"
for name in "${order[@]}"; do
  printf '  %-14s %.3f s (%.3f s)  %6.1f MB\n' "$name" "$(v "$name" paint)" "$(v "$name" last_paint)" "$(v "$name" rss_mb)"
done
awk -v qf="$(v quorvel_file paint)" -v qe="$(v quorvel_empty paint)" -v bf="$(v bare_file paint)" -v be="$(v bare_empty paint)" 'BEGIN{
  printf "ratio quorvel / bare, whole start with the file: %.2f\n", qf / bf
  printf "share of the file: quorvel %.3f s, bare %.3f s, ratio %.2f\n", qf - qe, bf - be, (qf - qe) / (bf - be)
}'
