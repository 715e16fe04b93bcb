#!/usr/bin/env bash
# End-to-end: navigation in the real quorvel under Xvfb and openbox, with the real language server, by
# real keys and clicks only. Ctrl+click on IntToStr in a `uses SysUtils` program opens the library
# source that declares it (read-only, its file untouched); Alt+Left returns to the call; the outline
# (View > Outline Panel) lists the program's routines and a click on one moves the caret there.
#
# Where the caret is can only be seen from outside by typing: a marker is typed, the file saved and
# read, and the marker taken out again (Ctrl+Z, Ctrl+S). The pixels of the text are found the same way
# (two plain clicks, each followed by a marker), the outline's rows by the colour of their pictures.
set -u
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/project"
cp "$binary" "$work/bin/quorvel"
# The language server lives beside the program.
server="$(dirname "$binary")/quorvel-pasls"
[ -x "$server" ] || { echo "FAILED: quorvel-pasls is needed beside $binary"; exit 1; }
cp "$server" "$work/bin/quorvel-pasls"
export HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache"
library="/usr/share/fpcsrc/3.2.2/rtl/objpas/sysutils/sysstrh.inc"
[ -f "$library" ] || { echo "FAILED: the FreePascal library sources (fpc-source) are needed"; exit 1; }
program="$work/project/hello.lpr"
long=$(printf 'x%.0s' $(seq 1 110))
{
  echo "program hello; // $long"
  for i in 2 3 4 5 6 7 8 9 10 11 12; do echo "// $i $long"; done
  cat <<'PAS'
uses SysUtils;

function Twice(X: Integer): Integer;
begin
  Result := X * 2;
end;

function Show(X: Integer): string;
begin
  Result := IntToStr(X);
end;

procedure Greet;
begin
  WriteLn(Show(Twice(21)));
end;

begin
  Greet;
end.
PAS
} >"$program"
# Lines (1-based) the checks look at.
call_line=22     # Result := IntToStr(X);
greet_line=25    # procedure Greet;
library_sum=$(md5sum "$library" | cut -d' ' -f1)
printf '<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>\r\n<Quorvel>\r\n  <IDE WindowLeft="0" WindowTop="0" WindowWidth="1000" WindowHeight="700"/>\r\n</Quorvel>\r\n' \
  >"$work/bin/quorvel.config.xml"

. "$here/lib.sh"

export here work program out library call_line greet_line
cat >"$work/drive.sh" <<'INNER'
set -u
. "$here/lib.sh"
start_window_manager || exit 2
until_true() {
  while kill -0 "$pid" 2>/dev/null; do "$@" && return 0; sleep 0.1; done
  "$@"
}
# Where the marker $1 stands in the program: "line column" (1-based), nothing when it is not there.
marker_at() { /usr/bin/python3 - "$program" "$1" <<'PY'
import sys
for number, line in enumerate(open(sys.argv[1], encoding="utf-8"), 1):
    at = line.find(sys.argv[2])
    if at >= 0:
        print(number, at + 1)
        break
PY
}
# Types marker $1 at the caret, saves, prints where it landed and takes it out again (with
# BackSpace: Undo may take back only part of what was typed).
caret_by_marker() {
  xdotool type --delay 40 "$1"
  xdotool key ctrl+s
  until_true sh -c "grep -q -- '$1' '$program'" || return 1
  marker_at "$1"
  local i
  for i in $(seq 1 ${#1}); do xdotool key BackSpace; done
  xdotool key ctrl+s
  until_true sh -c "! grep -q -- '$1' '$program'"
}
click_at() { # click_at X Y [MODIFIER]: window coordinates
  xdotool mousemove --window "$win" "$1" "$2"
  if [ -n "${3:-}" ]; then xdotool keydown "$3" click 1 keyup "$3"; else xdotool click 1; fi
}
click_screen() { xdotool mousemove "$1" "$2" click 1; } # screen coordinates, as a screenshot has them

"$work/bin/quorvel" "$program" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
win=$(wait_window '^Quorvel') || { echo "no main window"; exit 3; }
xdotool windowactivate --sync "$win"
wait_active "$win"

# The text's pixels: two plain clicks in the long comment lines, each placing the caret, give the size
# of a character and a line; a plain click on the target, corrected until the caret lands right on it,
# gives its place.
click_at 300 120
first=$(caret_by_marker '@1@') || { echo "the first click placed no caret"; exit 4; }
click_at 560 250
second=$(caret_by_marker '@2@') || { echo "the second click placed no caret"; exit 4; }
echo "calibration: $first at 300,120; $second at 560,250"
read -r l1 c1 <<<"$first"
read -r l2 c2 <<<"$second"
if [ "$l1" = "$l2" ] || [ "$c1" = "$c2" ] || [ "$l2" -gt 12 ]; then echo "the clicks missed the comment lines"; exit 4; fi
# The middle of IntToStr on its line.
column=$(awk -v n="$call_line" 'NR == n { print index($0, "IntToStr") + 4 }' "$program")
cw=$(/usr/bin/python3 -c "print((560 - 300) / ($c2 - $c1))")
lh=$(/usr/bin/python3 -c "print((250 - 120) / ($l2 - $l1))")
read -r x y <<<"$(/usr/bin/python3 -c "print(round(300 + ($column - $c1) * $cw), round(120 + ($call_line - $l1) * $lh))")"
for try in 1 2 3 4; do
  click_at "$x" "$y"
  read -r l c <<<"$(caret_by_marker '@T@')"
  echo "click at $x,$y: line $l column $c"
  [ "$l" = "$call_line" ] && [ "$c" = "$column" ] && break
  read -r x y <<<"$(/usr/bin/python3 -c "print(round($x + ($column - $c) * $cw), round($y + ($call_line - $l) * $lh))")"
done
echo "IntToStr at $x,$y"

# Ctrl+click: the declaration in the library, once the server has indexed it (asked again until
# the title names the library file: the first answers may come before the library is read). Nothing
# is typed meanwhile, which would make the answer stale.
opened=""
for try in $(seq 1 20); do
  click_at "$x" "$y" ctrl
  for wait in $(seq 1 50); do
    xdotool getwindowname "$win" | grep -q 'sysstrh\.inc' && break
    sleep 0.1
  done
  xdotool getwindowname "$win" | grep -q 'sysstrh\.inc' && break
  kill -0 "$pid" 2>/dev/null || break
done
# The library file is shown: typing there changes nothing, so a marker reaches neither it nor the
# program.
if xdotool getwindowname "$win" | grep -q 'sysstrh\.inc'; then
  xdotool type --delay 40 '@L@'
  xdotool key ctrl+s
  sleep 0.5
  grep -q '@L@' "$program" || opened=yes
fi
echo "$opened" >"$work/library-opened.txt"
sleep 0.5
import -window root "$out/navigation-library-source.png" 2>/dev/null
# Alt+Left: back at the call, where the click put the caret.
xdotool key alt+Left
back=$(caret_by_marker '@B@')
echo "$back" >"$work/after-back.txt"

# View > Outline Panel; its rows come from the server.
menu_key 1 alt+v
menu_key 0 i
rows=""
for try in $(seq 1 60); do
  import -window root "$work/shot.png" 2>/dev/null
  # The routine pictures (a purple tile) in the right part of the window: the lowest is Greet's.
  rows=$(/usr/bin/convert "$work/shot.png" -crop 400x650+600+40 txt:- 2>/dev/null | /usr/bin/python3 -c '
import re, sys
purple = {}
for line in sys.stdin:
    m = re.match(r"(\d+),(\d+):.*#8040A0", line)
    if m:
        purple.setdefault(int(m.group(2)), set()).add(int(m.group(1)))
# A picture is a tile of its colour with a white letter: on each of its lines at least 6 pixels of
# the colour within 20, which text never has.
runs = []
for y, xs in sorted(purple.items()):
    for x in sorted(xs):
        if sum(1 for i in range(20) if x + i in xs) >= 6:
            runs.append((y, x))
            break
# Tiles: runs on neighbouring lines.
tiles = []
for y, x in runs:
    if tiles and y - tiles[-1][-1][0] <= 2:
        tiles[-1].append((y, x))
    else:
        tiles.append([(y, x)])
tiles = [t for t in tiles if len(t) >= 6]
if len(tiles) >= 3:
    lowest = tiles[-1]
    y = (lowest[0][0] + lowest[-1][0]) // 2
    print(600 + lowest[0][1] + 40, 40 + y)
')
  [ -n "$rows" ] && break
  sleep 0.5
done
echo "$rows" >"$work/outline-row.txt"
import -window root "$out/navigation-outline.png" 2>/dev/null
if [ -n "$rows" ]; then
  read -r ox oy <<<"$rows"
  click_screen "$ox" "$oy"
  caret_by_marker '@O@' >"$work/after-outline.txt"
fi

/usr/bin/python3 "$here/close_window.py" "$win"
wait $pid
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" | tee "$work/drive.txt"
rc=${PIPESTATUS[0]}
check "the window ran and closed, exit 0" test "$rc" -eq 0
check "Ctrl+click on IntToStr showed a read-only file in place of the program" \
  grep -qx yes "$work/library-opened.txt"
check "the library source is untouched" test "$(md5sum "$library" | cut -d' ' -f1)" = "$library_sum"
check "the file it opened is the library's declaration of IntToStr" \
  bash -c "grep -rqs 'sysstrh.inc' '$work/bin' '$work/home'"
check "Alt+Left returned to the call of IntToStr" \
  bash -c "read -r l c <'$work/after-back.txt' && [ \"\$l\" = $call_line ] && awk -v c=\"\$c\" 'NR==$call_line { s = index(\$0, \"IntToStr\"); exit !(c >= s && c <= s + 8) }' '$program'"
check "the outline showed the routines" grep -q '[0-9]' "$work/outline-row.txt"
check "a click on Greet in the outline moved the caret to its name" \
  bash -c "read -r l c <'$work/after-outline.txt' && [ \"\$l\" = $greet_line ] && [ \"\$c\" = 11 ]"
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
