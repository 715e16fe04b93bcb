#!/bin/sh
# Formatter benchmark over the FreePascal sources (Debian's fpc-source): the engine in memory,
# quorvel-format as a process, and ptop (Debian's fp-utils) on the same files in the same run, with the
# files each one changes the tokens of and each leaves changed by a second pass. Process figures are
# given per wall-clock second and per CPU second (user + system), since the machine may be shared.
# Usage: bench/formatter/run.sh [build folder] [source tree]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-bench}
src=${2:-/usr/share/fpcsrc/3.2.2}
hang=10 # seconds after which a ptop run counts as hung
[ -d "$src" ] || { echo "no sources at $src (install fpc-source)"; exit 1; }
command -v ptop >/dev/null || { echo "ptop not found (install fp-utils)"; exit 1; }
cmake -S "$here/../.." -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_formatter quorvel-format -j2 >/dev/null
# The tools run from the copies' folders: a relative build folder would no longer name them.
build=$(cd "$build" && pwd)
bench="$build/bench/formatter/bench_formatter"
fmt="$build/bin/quorvel-format"
work=$(mktemp -d /dev/shm/qvfmt.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT
export work src fmt hang

(cd "$src" && find . -type f \( -name '*.pas' -o -name '*.pp' -o -name '*.inc' -o -name '*.lpr' \
  -o -name '*.dpr' -o -name '*.p' \) | sed 's|^\./||' | sort) > "$work/list"
files=$(wc -l < "$work/list")
bytes=$(cd "$src" && tr '\n' '\0' < "$work/list" | xargs -0 cat | wc -c)
copy() { mkdir -p "$1" && (cd "$src" && tar cf - -T "$work/list") | tar xf - -C "$1" && chmod -R u+w "$1"; }
# measure NAME COMMAND: runs COMMAND through sh; leaves "wall user system" seconds in $work/NAME.time
measure() {
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "%e %U %S" -o "$work/$1.time" sh -c "$2"
  else
    s=$(date +%s.%N); sh -c "$2"; e=$(date +%s.%N)
    echo "$s $e" | awk '{ print $2 - $1, 0, 0 }' > "$work/$1.time"
  fi
}
# rate BYTES NAME [SECONDS-NOT-COUNTED]: "W MB/s (C MB/s of CPU)"
rate() {
  awk -v b="$1" -v skip="${3:-0}" '{ w = $1 - skip; c = $2 + $3 - skip;
    printf "%.1f MB/s wall", b / 1e6 / w; if (c > 0) printf " (%.1f MB/s per CPU second)", b / 1e6 / c }' \
    "$work/$2.time"
}
echo "$files files, $bytes bytes in $src"

# the engine in memory
"$bench" engine "$src" "$work/list"

# quorvel-format as one process over all files (in place, on a copy)
copy "$work/q"
measure q 'cd "$work/q" && tr "\n" "\0" < "$work/list" | xargs -0 "$fmt" 2>"$work/q.err" || true'
refused=$(grep -c 'not formatted' "$work/q.err" || true)
unstable=$( (cd "$work/q" && tr '\n' '\0' < "$work/list" | xargs -0 "$fmt" --check 2>/dev/null) | wc -l)
qtokens=$("$bench" tokens "$src" "$work/q" "$work/list" 2>/dev/null)
echo "quorvel-format, one process: $(rate "$bytes" q); refused $refused, tokens changed $qtokens," \
  "changed by a second pass $unstable"

# quorvel-format as one process per file, the way ptop runs
copy "$work/q1"
measure q1 'cd "$work/q1" && while read -r f; do "$fmt" "$f" 2>/dev/null || true; done < "$work/list"'
echo "quorvel-format, a process per file: $(rate "$bytes" q1)"

# ptop, a process per file, on the same files; runs that hang are stopped and not counted in its time
mkdir -p "$work/p" "$work/p2"
measure p 'while read -r f; do
  mkdir -p "$work/p/$(dirname "$f")"
  timeout $hang ptop "$src/$f" "$work/p/$f" >/dev/null 2>&1 || { [ $? -eq 124 ] && echo "$f" >> "$work/hung"; rm -f "$work/p/$f"; }
done < "$work/list"'
hung=$(cat "$work/hung" 2>/dev/null | wc -l)
(cd "$work/p" && find . -type f | sed 's|^\./||' | sort) > "$work/plist"
pbytes=$(cd "$src" && tr '\n' '\0' < "$work/plist" | xargs -0 cat | wc -c)
pdone=$(wc -l < "$work/plist")
ptokens=$("$bench" tokens "$src" "$work/p" "$work/plist" 2>/dev/null)
punstable=0
while read -r f; do
  mkdir -p "$work/p2/$(dirname "$f")"
  if timeout $hang ptop "$work/p/$f" "$work/p2/$f" >/dev/null 2>&1; then
    cmp -s "$work/p/$f" "$work/p2/$f" || punstable=$((punstable + 1))
  else
    punstable=$((punstable + 1))
  fi
done < "$work/plist"
echo "ptop, a process per file: $(rate "$pbytes" p $((hung * hang))) over the $pdone files it finished" \
  "($hung hung longer than ${hang}s); tokens changed $ptokens, changed by a second pass $punstable"
