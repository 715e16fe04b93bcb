#!/bin/bash
# Large inputs in the real main window under Xvfb, each with the event loop's worst stall (a 10 ms
# timer's worst lateness): opening a file of one 30 MB line, typing ten characters into it, and a
# compile whose compiler prints one 10 MB line. The window should answer within 200 ms throughout.
#
# usage: bench/large_inputs/run.sh [BUILD_FOLDER]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"

type_option=()
[ -f "$build/CMakeCache.txt" ] || type_option=(-DCMAKE_BUILD_TYPE=Release)
cmake -S "$root" -B "$build" "${type_option[@]}" -DQUORVEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target bench_large_inputs >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime" "$work/prog"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
# One line of 30 MB of Pascal-like text.
python3 -c '
import sys
unit = b"x := x + 1; "
with open(sys.argv[1], "wb") as f:
    f.write(unit * (30 * 1024 * 1024 // len(unit)))
    f.write(b"\n")' "$work/one-line.pas"
printf 'program p;\nbegin\nend.\n' >"$work/prog/p.pas"
# A compiler that prints a 10 MB line (as a long macro expansion or -va dump may) and fails.
cat >"$work/fake-fpc" <<'SCRIPT'
#!/bin/sh
echo "Free Pascal Compiler version 3.2.2"
head -c 10485760 /dev/zero | tr '\0' 'y'
echo
echo "p.pas(2,1) Fatal: Syntax error, \"BEGIN\" expected but \"end of file\" found"
exit 1
SCRIPT
chmod +x "$work/fake-fpc"
echo "large inputs: $(du -h "$work/one-line.pas" | cut -f1) one-line file; a 10 MB compiler line"
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb \
  "$build/bench/large_inputs/bench_large_inputs" "$work/one-line.pas" "$work/prog/p.pas" "$work/fake-fpc"
