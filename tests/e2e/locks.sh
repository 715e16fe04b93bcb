#!/usr/bin/env bash
# End-to-end: a file the window shows read-only is never written, also after a restart. By real keys
# under Xvfb and openbox, with the real language server and compiler:
# 1. Alt+Up on a routine of a library unit (under $FPCDIR) and on one of a unit outside the project
#    (found through Options > Set Search Path) opens both locked; the window is closed.
# 2. The next start brings the three tabs back; typing, Ctrl+S and Ctrl+F9 in the two locked ones
#    change nothing on disk, while the program's own edit is saved by the compile, which finds both
#    units through the search path alone and links a program that runs.
set -u
export PATH=/usr/bin:$PATH
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/project" "$work/fpcsrc/rtl/inc" "$work/shared"
cp "$binary" "$work/bin/quorvel"
server="$(dirname "$binary")/quorvel-pasls"
[ -x "$server" ] || { echo "FAILED: quorvel-pasls is needed beside $binary"; exit 1; }
cp "$server" "$work/bin/quorvel-pasls"
# A library of our own: the window takes what lies under $FPCDIR for the FreePascal library sources.
export HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" FPCDIR="$work/fpcsrc"
library="$work/fpcsrc/rtl/inc/libunit.pas"
outside="$work/shared/outer.pas"
program="$work/project/prog.lpr"
cat >"$library" <<'PAS'
unit LibUnit;
interface
function LibTwice(X: Integer): Integer;
implementation
function LibTwice(X: Integer): Integer;
begin
  LibTwice := X * 2;
end;
end.
PAS
cat >"$outside" <<'PAS'
unit Outer;
interface
function AddOne(X: Integer): Integer;
implementation
function AddOne(X: Integer): Integer;
begin
  AddOne := X + 1;
end;
end.
PAS
cat >"$program" <<'PAS'
program prog;
uses LibUnit, Outer;
begin
  WriteLn(LibTwice(AddOne(20)));
end.
PAS
library_sum=$(md5sum "$library" | cut -d' ' -f1)
outside_sum=$(md5sum "$outside" | cut -d' ' -f1)
fpc_path=$(command -v fpc)
printf '<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>\r\n<Quorvel>\r\n  <IDE WindowLeft="0" WindowTop="0" WindowWidth="1000" WindowHeight="700" SearchPath="%s;%s"/>\r\n  <Compiler Path="%s"/>\r\n</Quorvel>\r\n' \
  "$work/fpcsrc/rtl/inc" "$work/shared" "$fpc_path" >"$work/bin/quorvel.config.xml"

. "$here/lib.sh"

export here work program
cat >"$work/common.sh" <<'INNER'
set -u
. "$here/lib.sh"
start_window_manager || exit 9
"$work/bin/quorvel" "$program" >>"$work/stdout.txt" 2>>"$work/stderr.txt" &
pid=$!
win=$(wait_window '^Quorvel 3\.1 ') || { echo "no main window"; exit 2; }
xdotool windowactivate --sync "$win"
wait_active "$win"
goto_line() {
  xdotool key alt+g
  local dialog
  dialog=$(wait_window '^Go to Line') || exit 3
  wait_active "$dialog"
  xdotool type --delay 30 "$1"
  xdotool key Return
  wait_gone "$dialog"
}
# Puts the caret on line $1 after $2 characters and asks for the declaration there (Alt+Up) until
# the title names $3: the first answers may come before the server has read the units.
jump() {
  local try
  for try in $(seq 1 30); do
    goto_line "$1"
    xdotool key Home
    xdotool key --repeat "$2" --delay 10 Right
    xdotool key alt+Up
    local waited
    for waited in $(seq 1 20); do
      xdotool getwindowname "$win" 2>/dev/null | grep -q "$3" && return 0
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null || return 1
  done
  return 1
}
close_and_wait() {
  /usr/bin/python3 "$here/close_window.py" "$win"
  local i
  for i in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$pid" 2>/dev/null && { echo "the window did not close"; kill "$pid"; }
  wait "$pid"
}
INNER

cat >"$work/first.sh" <<'INNER'
. "$work/common.sh"
# "  WriteLn(LibTwice(AddOne(20)));": LibTwice from column 11, AddOne from 20.
jump 4 12 'libunit\.pas' && echo library >>"$work/jumped.txt"
xdotool key alt+Left
wait_title 'prog\.lpr'
jump 4 21 'outer\.pas' && echo outside >>"$work/jumped.txt"
import -window root "$out_dir/locks-outside-unit.png" 2>/dev/null
close_and_wait
INNER

cat >"$work/second.sh" <<'INNER'
. "$work/common.sh"
# The tabs as they were left: the outside unit active; the library source and the program behind.
wait_title 'outer\.pas'
xdotool type --delay 30 'XYZ'
xdotool key ctrl+s
# Ctrl+Tab through the other tabs (in whatever order they came back): the library source gets the
# same keys, the program an edit that only the compile saves.
seen=$(xdotool getwindowname "$win")
for press in 1 2 3 4; do
  xdotool key ctrl+Tab
  while kill -0 "$pid" 2>/dev/null && [ "$(xdotool getwindowname "$win")" = "$seen" ]; do sleep 0.1; done
  seen=$(xdotool getwindowname "$win")
  case "$seen" in
  *libunit.pas*)
    echo library >>"$work/visited.txt"
    xdotool type --delay 30 'XYZ'
    xdotool key ctrl+s ;;
  *prog.lpr*)
    echo program >>"$work/visited.txt"
    xdotool key ctrl+End
    xdotool type --delay 30 '{ edited }'
    wait_title '^\*'
    seen=$(xdotool getwindowname "$win") ;;
  esac
  grep -qx library "$work/visited.txt" 2>/dev/null && grep -qx program "$work/visited.txt" && break
done
import -window root "$out_dir/locks-after-restart.png" 2>/dev/null
xdotool key ctrl+F9
# The compile has run once the program it links is there (or the compiler is gone again).
for i in $(seq 1 300); do
  [ -x "$work/project/prog" ] && break
  sleep 0.2
  kill -0 "$pid" 2>/dev/null || break
done
wait_no_compiler
close_and_wait
INNER

export out_dir="$out"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/first.sh" | tee "$work/first.txt"
rc1=${PIPESTATUS[0]}
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/second.sh" | tee "$work/second.txt"
rc2=${PIPESTATUS[0]}
check "both runs ended, exit 0" test "$rc1" -eq 0 -a "$rc2" -eq 0
check "Alt+Up opened the library unit and the outside unit" \
  bash -c "grep -qx library '$work/jumped.txt' && grep -qx outside '$work/jumped.txt'"
check "the session keeps why each was locked" \
  bash -c "cat '$work'/bin/Projects/*.json | grep -q '\"lock\": *\"library\"' && cat '$work'/bin/Projects/*.json | grep -q '\"lock\": *\"outside\"'"
check "the restart brought back the library source and the program behind the outside unit" \
  bash -c "grep -qx library '$work/visited.txt' && grep -qx program '$work/visited.txt'"
check "the library source is untouched by typing, Ctrl+S and Ctrl+F9" \
  test "$(md5sum "$library" | cut -d' ' -f1)" = "$library_sum"
check "the unit outside the project is untouched" test "$(md5sum "$outside" | cut -d' ' -f1)" = "$outside_sum"
check "the compile saved the program's own edit" grep -q '{ edited }' "$program"
check "the compile found both units through the search path and the program prints 42" \
  bash -c "[ \"\$('$work/project/prog')\" = 42 ]"
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
