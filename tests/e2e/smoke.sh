#!/usr/bin/env bash
# End-to-end: a copy of quorvel in a temporary folder starts a window titled "Quorvel 3.1 " under
# Xvfb, closes on request and writes its settings file beside itself; a malformed settings file stops
# the start with a message and is left untouched.
set -u
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$binary" "$work/quorvel"

# The command that asks the window to close (a test of the failure path swaps it).
close_command=${QUORVEL_TEST_CLOSE_WINDOW:-"/usr/bin/python3 $here/close_window.py"}
failures=0
check() { # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# 1. The window under Xvfb.
cat >"$work/inner.sh" <<INNER
set -u
"$work/quorvel" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=\$!
win=""
# Waits as long as the program runs: a program that ends without a window fails the test.
while [ -z "\$win" ] && kill -0 \$pid 2>/dev/null; do
  win=\$(xdotool search --onlyvisible --name '^Quorvel 3\.1 \$' 2>/dev/null | head -n 1)
  [ -n "\$win" ] || sleep 0.2
done
[ -n "\$win" ] || { echo "no window"; exit 2; }
printf '%s' "\$(xdotool getwindowname "\$win")" >"$work/title.txt"
sleep 1 # let the first paint settle before the screenshot
import -window root "$out/screenshot.png" 2>/dev/null
# When the helper cannot close the window, the program would never end: stop it and fail.
if ! $close_command "\$win"; then
  echo "the window could not be closed"
  kill -9 \$pid 2>/dev/null
  wait \$pid
  exit 3
fi
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/inner.sh"
rc=$?
check "window appeared, closed and exited with 0" test "$rc" -eq 0
check "window title is 'Quorvel 3.1 '" test "$(cat "$work/title.txt" 2>/dev/null)" = "Quorvel 3.1 "
check "settings file written beside the executable" \
  grep -q '^<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>' "$work/quorvel.config.xml"

# 2. A malformed settings file, without a display.
printf '<Quorvel><IDE Skin="x"></Quorvel>' >"$work/quorvel.config.xml"
cp "$work/quorvel.config.xml" "$work/before.xml"
env -u DISPLAY -u WAYLAND_DISPLAY "$work/quorvel" >/dev/null 2>"$work/stderr2.txt"
rc=$?
check "malformed settings stop the start with a non-zero exit" test "$rc" -ne 0
check "the error names the settings file" grep -q 'quorvel.config.xml' "$work/stderr2.txt"
check "the malformed file is left untouched" cmp -s "$work/quorvel.config.xml" "$work/before.xml"

echo "$((6 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
