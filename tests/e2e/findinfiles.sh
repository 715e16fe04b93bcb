#!/usr/bin/env bash
# End-to-end: Find in Files over a project folder by real keys. Ctrl+Shift+F, the text typed, Return;
# a double click on the first hit and then F6 for each further one land on every hit in turn, each
# selected exactly (typing replaces it), in every file the masks take and in no other; Shift+F6 walks
# back; the edits are saved in each file's own encoding and line ends.
set -u
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/project/sub/deeper"
cp "$binary" "$work/bin/quorvel"
export HOME="$work/home"
project="$work/project/demo.qpr"
printf 'program demo;\nuses SysUtils;\nvar o: TObject;\nbegin\n  o := TObject.Create;\n  MarkerProc(o);\nend.\n' >"$project"
# The hits: a.pas lines 3, 5 and 6, demo.qpr line 6, sub/b.pas line 2 (Windows-1252), sub/deeper/c.inc
# line 1 (CR LF). notes.txt is outside the masks; d.pas holds the word only inside a longer one.
printf 'unit a;\ninterface\nprocedure MarkerProc(x: TObject);\nimplementation\nprocedure MarkerProc(x: TObject);\nbegin x.Free; { MarkerProc } end;\nend.\n' >"$work/project/a.pas"
printf 'unit b;\n{ caf\xe9 MarkerProc }\nend.\n' >"$work/project/sub/b.pas"
printf 'MarkerProc;\r\n' >"$work/project/sub/deeper/c.inc"
printf 'MarkerProc\n' >"$work/project/notes.txt"
printf 'unit d;\n{ MarkerProcedure }\nend.\n' >"$work/project/d.pas"
printf '<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>\r\n<Quorvel>\r\n  <IDE WindowLeft="0" WindowTop="0" WindowWidth="1000" WindowHeight="700"/>\r\n  <FindInFiles WholeWords="True"/>\r\n</Quorvel>\r\n' \
  >"$work/bin/quorvel.config.xml"

. "$here/lib.sh"

export here work project out
cat >"$work/drive.sh" <<'INNER'
set -u
. "$here/lib.sh"
start_window_manager || exit 2
"$work/bin/quorvel" "$project" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
win=$(wait_window '^Quorvel') || { echo "no main window"; exit 3; }
xdotool windowfocus --sync "$win"
wait_active "$win"
xdotool key ctrl+shift+f
dialog=$(wait_window '^Find in Files$') || { echo "no Find in Files dialog"; exit 4; }
wait_active "$dialog"
import -window root "$out/findinfiles-dialog.png" 2>/dev/null
xdotool type --delay 20 'markerproc'
xdotool key Return
while kill -0 "$pid" 2>/dev/null && xdotool search --onlyvisible --name '^Find in Files$' >/dev/null 2>&1; do
  sleep 0.1
done
# The hits of three small files: in the panel well within a second (nothing outside shows when).
sleep 1
import -window root "$out/findinfiles-results.png" 2>/dev/null
xdotool windowfocus --sync "$win"
# The first hit line is the second row of the panel (the first names a.pas), at 1000x700.
# The window takes the click and the keys in the order they were sent: each jump is done before
# the next key.
xdotool mousemove --window "$win" 200 591 click --repeat 2 --delay 80 1
xdotool key F6 shift+F6 # on to the second hit and back
xdotool type --delay 20 '@1'
for n in 2 3 4 5 6; do
  xdotool key F6
  xdotool type --delay 20 "@$n"
done
xdotool key F6 # past the last hit: nothing more
xdotool type --delay 20 'end'
import -window root "$out/findinfiles-walked.png" 2>/dev/null
xdotool key ctrl+shift+s
wait_text "$work/project/sub/deeper/c.inc" '@6end' || { echo "not saved"; exit 5; }
xdotool key ctrl+q
wait $pid
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/drive.sh"
rc=$?
p="$work/project"
check "search, jumps, saves and exit went through, exit 0" test "$rc" -eq 0
check "the double click and F6, Shift+F6 selected the first hit (a.pas line 3)" grep -qx 'procedure @1(x: TObject);' "$p/a.pas"
check "F6 selected the second hit (a.pas line 5)" grep -qx 'procedure @2(x: TObject);' "$p/a.pas"
check "then a.pas line 6" grep -qx 'begin x.Free; { @3 } end;' "$p/a.pas"
check "then demo.qpr" grep -qx '  @4(o);' "$p/demo.qpr"
check "then sub/b.pas, written back in Windows-1252" cmp -s "$p/sub/b.pas" <(printf 'unit b;\n{ caf\xe9 @5 }\nend.\n')
check "then sub/deeper/c.inc, its CR LF kept, and F6 went no further" cmp -s "$p/sub/deeper/c.inc" <(printf '@6end;\r\n')
check "no other file holds a hit that was skipped" bash -c "! grep -rlw --include='*.pas' --include='*.qpr' MarkerProc '$p'"
check "files outside the masks and longer words were left alone" \
  bash -c "grep -qx MarkerProc '$p/notes.txt' && grep -q 'MarkerProcedure' '$p/d.pas'"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
