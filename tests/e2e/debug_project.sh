#!/usr/bin/env bash
# End-to-end: the real quorvel under Xvfb and openbox debugs a project of a program and a unit by real
# keys only. Ctrl+F9 compiles it the normal way (its unit compiled beside its source, without debug
# information); F5 puts a breakpoint in the unit and F9 then runs the program under the debugger to
# it; Evaluate shows the dynamic array the routine was given; F9 goes on to the exception the program
# raises, whose box names its class and message; Ctrl+F2 ends the program and the child it forked.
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
project="$work/project/summer.qpr"
unit="$work/project/worker.pas"
# The child it forks first lives on when its parent's terminal goes, as a server's worker does.
cat >"$project" <<'PAS'
program summer;
{$mode objfpc}{$H+}
uses SysUtils, BaseUnix, worker;
var
  Numbers: TNumbers;
begin
  if FpFork = 0 then begin
    FpSignal(SIGHUP, SignalHandler(SIG_IGN));
    FpSleep(600);
    Halt(0);
  end;
  SetLength(Numbers, 3);
  Numbers[0] := 10; Numbers[1] := 20; Numbers[2] := 30;
  Work(Numbers);
  raise Exception.Create('the numbers are done');
end.
PAS
cat >"$unit" <<'PAS'
unit worker;
{$mode objfpc}{$H+}
interface
type
  TNumbers = array of Integer;
procedure Work(Values: TNumbers);
implementation
procedure Work(Values: TNumbers);
var
  Total, i: Integer;
begin
  Total := 0;
  for i := 0 to High(Values) do
    Total := Total + Values[i];
  writeln('total ', Total);
end;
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
type_text() { xdotool type --delay 30 "\$1"; }
window_gone() { until_true sh -c "! xdotool search --onlyvisible --name '\$1' >/dev/null 2>&1"; }
clipboard() { /usr/bin/python3 "$here/clipboard.py"; }
# The debugged programs (the program and its forked child), and whether gdb holds the program stopped.
programs() { pgrep -f "^$work/project/debug/[^ ]*/summer"; }
held() { local p; for p in \$(programs); do [ "\$(awk '{print \$3}' /proc/\$p/stat 2>/dev/null)" = t ] && return 0; done; return 1; }
# Waits until the command succeeds, as long as the window lives; a guard of two minutes keeps a step
# that went wrong from holding the run (the checks then say which).
until_true() { local i; for i in \$(seq 1 600); do "\$@" && return 0; kill -0 "\$pid" 2>/dev/null || return 1; sleep 0.2; done; return 1; }
visible() { xdotool search --onlyvisible --name "\$1" 2>/dev/null | head -n 1; }
shown() { [ -n "\$(visible "\$1")" ]; }
wait_held() { until_true held; }

# The normal compile: the unit's compiled form lands beside its source, without debug information.
xdotool key ctrl+F9
until_true test -x "$work/project/summer"
wait_no_compiler
ls "$work/project" >"$work/after-compile.txt"

# The unit opened, the caret to its line 12 ("Total := 0;"), F5 there.
xdotool key ctrl+o
until_true shown '^Open\$' || { echo "no open dialog"; exit 3; }
dialog=\$(visible '^Open\$')
wait_active "\$dialog"
type_text "$unit"
xdotool key Return
window_gone '^Open\$'
xdotool key alt+g
until_true shown '^Go to Line Number'
type_text 12
xdotool key Return
window_gone '^Go to Line Number'
xdotool key F5
# Line 9 ("var") has no code: gdb would stop at "begin" (line 11) instead; it is crossed out.
xdotool key alt+g
until_true shown '^Go to Line Number'
type_text 9
xdotool key Return
window_gone '^Go to Line Number'
xdotool key F5

# F9 with a breakpoint: the debug build, then the program runs under the debugger to it.
xdotool key F9
wait_held && echo held >"$work/held.txt"
cp "$work/terminal-output.txt" "$work/output-when-held.txt" 2>/dev/null
# Where it stopped: the stop puts the caret on its line, so a mark typed there and saved lands on it
# (one typed before the window showed the stop is taken back and typed again).
for try in \$(seq 1 50); do
  xdotool type --delay 30 '{at}'
  xdotool key ctrl+s
  until_true grep -q '{at}' "$unit"
  line=\$(grep -n '{at}' "$unit" | head -n 1 | cut -d: -f1)
  [ "\$line" = 12 ] && break
  xdotool key BackSpace BackSpace BackSpace BackSpace ctrl+s
  until_true sh -c "! grep -q '{at}' '$unit'"
  sleep 0.2
done
echo "\$line" >"$work/stop-line.txt"
import -window root "$out/debug-project-unit-breakpoint.png" 2>/dev/null

# Evaluate the routine's parameter: the dynamic array's length and elements. Tab leads to the result.
xdotool windowactivate --sync "\$win"
xdotool key ctrl+F7
until_true shown '^Evaluate' || { echo "no evaluate dialog"; exit 4; }
dialog=\$(visible '^Evaluate')
wait_active "\$dialog"
xdotool key ctrl+a
type_text Values
xdotool key Return
# The answer comes from gdb: copy the result until it holds it.
xdotool key Tab
for i in \$(seq 1 100); do
  xdotool key ctrl+a ctrl+c
  clipboard >"$work/evaluated.txt" 2>/dev/null
  grep -q Length "$work/evaluated.txt" && break
  kill -0 "\$pid" 2>/dev/null || break
  sleep 0.2
done
import -window root "$out/debug-project-evaluate.png" 2>/dev/null
xdotool key Escape
window_gone '^Evaluate'

# On to the exception: a box with its class and message, which Ctrl+C copies.
xdotool windowactivate --sync "\$win"
xdotool key F9
until_true shown '^Exception' || { echo "no exception box"; exit 5; }
box=\$(visible '^Exception')
wait_active "\$box"
import -window root "$out/debug-project-exception.png" 2>/dev/null
for i in \$(seq 1 50); do
  xdotool key ctrl+c
  clipboard >"$work/exception.txt" 2>/dev/null
  grep -q 'numbers are done' "$work/exception.txt" && break
  sleep 0.2
done
# Closed without Continue or Stop: the program stays paused.
xdotool key Escape
window_gone '^Exception'
held && echo held >"$work/held-after-box.txt"
programs >"$work/programs-before-stop.txt"

# Ctrl+F2 ends the session: the program, gdb and the child the program forked.
xdotool windowactivate --sync "\$win"
xdotool key ctrl+F2
gdb_gone() { ! pgrep -f "gdb --interpreter=mi3 -q -nx --args $work" >/dev/null; }
until_true gdb_gone
# A killed process is gone a moment after its kill: up to ten seconds before looking.
for i in \$(seq 1 100); do programs >/dev/null || break; sleep 0.1; done
programs >"$work/left-over.txt"
import -window root "$out/debug-project-ended.png" 2>/dev/null
/usr/bin/python3 "$here/close_window.py" "\$win"
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh"
rc=$?
# Whatever was left is not left for the next test.
for p in $(pgrep -f "^$work/project/debug/"); do kill -KILL "$p" 2>/dev/null; done
check "the window ran and closed, exit 0" test "$rc" -eq 0
check "the normal compile left the unit compiled beside its source" \
  bash -c "grep -qx worker.ppu '$work/after-compile.txt'"
check "F9 with a breakpoint ran the program under the debugger and it stopped" test -s "$work/held.txt"
check "it stopped in the unit, in Work, before its writeln" \
  bash -c "grep -q Length '$work/evaluated.txt' && ! grep -q total '$work/output-when-held.txt' 2>/dev/null"
check "it stopped on line 12, not where gdb would have put the breakpoint on line 9" \
  grep -qx 12 "$work/stop-line.txt"
check "Evaluate showed the dynamic array's length and elements" \
  grep -q 'Length 3: (10; 20; 30)' "$work/evaluated.txt"
check "the exception box named the class and the message" \
  bash -c "grep -q Exception '$work/exception.txt' && grep -q 'the numbers are done' '$work/exception.txt'"
check "closing the box left the program paused" test -s "$work/held-after-box.txt"
check "the program and its forked child both ran" test "$(wc -l <"$work/programs-before-stop.txt")" -ge 2
check "Ctrl+F2 left no program running, the forked child neither" test ! -s "$work/left-over.txt"
check "gdb wrote no warning into the program's terminal" \
  bash -c "! grep -qi warning '$work/terminal-output.txt' 2>/dev/null"
check "the debug build has its own compiled unit, with debug information" \
  bash -c "[ -f '$work/project/debug/x86_64-linux/worker.ppu' ]"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
