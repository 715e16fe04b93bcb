#!/usr/bin/env bash
# End-to-end: the real quorvel under Xvfb and openbox debugs a console program by real keys only:
# F5 puts a breakpoint on a line, F8 starts a session at the first line, F9 runs to the breakpoint,
# F8 steps over it, Ctrl+F2 ends the session. The program creates a file at each line, so which files
# exist proves where it stopped; its terminal is a wrapper that records the output.
set -u
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'end_terminals; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/project"
cp "$binary" "$work/bin/quorvel"
export HOME="$work/home"
fpc=$(command -v fpc) || { echo "FAILED: fpc is needed"; exit 1; }
command -v gdb >/dev/null || { echo "FAILED: gdb is needed"; exit 1; }
project="$work/project/marks.qpr"
cat >"$project" <<'PAS'
program marks;
procedure Mark(const name: string);
var f: Text;
begin
  Assign(f, name); Rewrite(f); Close(f);
end;
begin
  Mark('at8');
  Mark('at9');
  Mark('at10');
  Mark('at11');
  writeln('done');
end.
PAS
printf '<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>\r\n<Quorvel>\r\n  <Compiler Path="%s"/>\r\n  <IDE WindowLeft="0" WindowTop="0" WindowWidth="1000" WindowHeight="700" CompilerMessagesPanelVisibility="True"/>\r\n</Quorvel>\r\n' \
  "$fpc" >"$work/bin/quorvel.config.xml"

. "$here/lib.sh"
# The terminal emulator: a pseudo terminal from script(1) around the command, its output kept.
use_script_terminal

cat >"$work/drive.sh" <<INNER
set -u
. "$here/lib.sh"
start_window_manager || exit 9
cd "$work/project"
"$work/bin/quorvel" "$project" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=\$!
win=\$(wait_window '^Quorvel') || { echo "no main window"; exit 2; }
xdotool windowactivate --sync "\$win"
# The caret to line 10, F5 there.
xdotool key ctrl+Home
for i in 1 2 3 4 5 6 7 8 9; do xdotool key Down; done
xdotool key F5
# The debugged program, and whether gdb holds it stopped (state "t" in /proc).
program_pid() { pgrep -f "^$work/project/debug/[^ ]*/marks" | head -n 1; }
held() { local p; p=\$(program_pid); [ -n "\$p" ] && [ "\$(awk '{print \$3}' /proc/\$p/stat 2>/dev/null)" = t ]; }
wait_held() { while kill -0 "\$pid" 2>/dev/null && ! held; do sleep 0.1; done; }
# Presses a key until the file it leads to exists: a key that comes while the window still shows the
# program as running is not taken, and once the file is there no further key is pressed.
press_until() {
  local try i
  for try in 1 2 3 4 5; do
    xdotool windowactivate --sync "\$win"
    xdotool key "\$1"
    for i in \$(seq 1 50); do [ -e "\$2" ] && return 0; kill -0 "\$pid" 2>/dev/null || return 1; sleep 0.1; done
  done
  return 1
}
# F8 without a session: debug build, then stopped at the first line (8).
xdotool key F8
wait_held
ls "$work/project" >"$work/after-start.txt"
import -window root "$out/debug-first-line.png" 2>/dev/null
press_until F9 "$work/project/at9"
wait_held
ls "$work/project" >"$work/after-continue.txt"
import -window root "$out/debug-breakpoint.png" 2>/dev/null
press_until F8 "$work/project/at10"
wait_held
ls "$work/project" >"$work/after-step.txt"
xdotool windowactivate --sync "\$win"
xdotool key ctrl+F2
while kill -0 "\$pid" 2>/dev/null && pgrep -f "gdb --interpreter=mi3 -q -nx --args $work" >/dev/null; do sleep 0.2; done
# The program goes with gdb: give it up to ten seconds to be gone before looking.
for i in \$(seq 1 100); do pgrep -f "^$work/project/debug/" >/dev/null || break; sleep 0.1; done
pgrep -f "^$work/project/debug/" >"$work/left-over.txt"
ls "$work/project" >"$work/after-stop.txt"
import -window root "$out/debug-ended.png" 2>/dev/null
/usr/bin/python3 "$here/close_window.py" "\$win"
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh"
rc=$?
check "the window ran and closed, exit 0" test "$rc" -eq 0
check "F8 stopped at the first line: nothing written yet" bash -c "! grep -q '^at' '$work/after-start.txt'"
check "F9 ran to the breakpoint on line 10: lines 8 and 9 ran" \
  bash -c "grep -qx at8 '$work/after-continue.txt' && grep -qx at9 '$work/after-continue.txt' && ! grep -qx at10 '$work/after-continue.txt'"
check "F8 stepped over line 10 only" \
  bash -c "grep -qx at10 '$work/after-step.txt' && ! grep -qx at11 '$work/after-step.txt'"
check "Ctrl+F2 ended the program before line 11" bash -c "! grep -qx at11 '$work/after-stop.txt'"
check "no debugged program is left running" bash -c "[ ! -s '$work/left-over.txt' ]"
check "the debug build has a folder of its own, the mode's program is not built" \
  bash -c "[ -x '$work/project/debug/x86_64-linux/marks' ] && [ ! -e '$work/project/marks' ]"
check "the breakpoint is kept in the project's state in the settings folder" \
  bash -c "grep -rqsE '\"line\": *10' '$work/bin/Projects' '$work/home' 2>/dev/null"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
