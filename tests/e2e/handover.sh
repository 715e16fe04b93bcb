#!/usr/bin/env bash
# End-to-end: one running window. A second start with a file hands the file to the running window,
# which comes back from being minimised, opens the file as the active tab, and the second start
# ends; switches that do their own work ("-build", "--version") never hand over. Then a damaged
# settings file: the start offers default settings and keeps the damaged file aside.
set -u
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/project" "$work/runtime"
chmod 700 "$work/runtime"
cp "$binary" "$work/bin/quorvel"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
fpc=$(command -v fpc) || { echo "FAILED: fpc is needed"; exit 1; }
hello="$work/project/hello.qpr"
other="$work/project/other notes.pas"
printf 'program hello;\nbegin\nend.\n' >"$hello"
printf 'unit other;\ninterface\nimplementation\nend.\n' >"$other"
printf '<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>\r\n<Quorvel>\r\n  <Compiler Path="%s"/>\r\n</Quorvel>\r\n' \
  "$fpc" >"$work/bin/quorvel.config.xml"
export here work hello other out

. "$here/lib.sh"

cat >"$work/drive.sh" <<'INNER'
set -u
. "$here/lib.sh"
start_window_manager || exit 2
until_true() {
  while kill -0 "$pid" 2>/dev/null; do "$@" && return 0; sleep 0.1; done
  "$@"
}
fail() { echo "FAILED: $1"; kill "$pid" 2>/dev/null; exit 3; }

"$work/bin/quorvel" "$hello" >"$work/stdout1.txt" 2>"$work/stderr1.txt" &
pid=$!
win=$(wait_window '^Quorvel 3\.1') || fail "no main window"
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool windowminimize --sync "$win"

# The second start with a file: it ends at once with 0 and no second window appears.
"$work/bin/quorvel" "$other" >"$work/stdout2.txt" 2>"$work/stderr2.txt"
echo "second start: $?" >"$work/second.txt"
until_true sh -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = '$win' ]" || fail "the window did not come to the front"
xdotool getwindowgeometry "$win" >/dev/null
# The handed file is the active tab: typing goes into it.
xdotool type --delay 30 '{h}'
xdotool key ctrl+s
wait_text "$other" '^{h}unit other' || fail "the handed file is not the active tab"
import -window root "$out/handover.png" 2>/dev/null

# Switches that do their own work run here and never hand over.
"$work/bin/quorvel" --version >"$work/version.txt" 2>&1 || fail "--version"
"$work/bin/quorvel" -build "$hello" >"$work/build.txt" 2>&1 || fail "-build failed"
grep -q 'Linking' "$work/build.txt" || fail "-build did not build"
kill -0 "$pid" 2>/dev/null || fail "the window ended"

xdotool key ctrl+q
wait "$pid"

# A damaged settings file: the start offers default settings.
printf '<Quorvel><IDE Skin="Graph' >"$work/bin/quorvel.config.xml"
"$work/bin/quorvel" >"$work/stdout3.txt" 2>"$work/stderr3.txt" &
pid=$!
box=$(wait_window '^Warning$') || fail "no question about the damaged settings"
xdotool windowactivate --sync "$box" 2>/dev/null
import -window root "$out/damaged-settings.png" 2>/dev/null
xdotool key alt+y
win=$(wait_window '^Quorvel 3\.1') || fail "no main window after starting with default settings"
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key ctrl+q
wait "$pid"
echo "third start: $?" >"$work/third.txt"
kill "$wm_pid" 2>/dev/null
exit 0
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/drive.sh"
rc=$?
check "the window took the file, the switches ran by themselves, the damaged settings were set aside" test "$rc" -eq 0
check "the second start ended with 0" grep -q 'second start: 0' "$work/second.txt"
check "--version answered by itself" grep -q '^Quorvel 3\.1' "$work/version.txt"
check "the start with default settings ended with 0" grep -q 'third start: 0' "$work/third.txt"
damaged=$(ls "$work/bin/" | grep 'quorvel\.config\.xml\.damaged-' | head -n 1)
check "the damaged file was kept aside" test -n "$damaged"
check "with its bytes" grep -q 'Skin="Graph$' "$work/bin/$damaged"
check "a sound settings file was written" grep -q '^<Quorvel' "$work/bin/quorvel.config.xml"
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
