#!/usr/bin/env bash
# End-to-end: the real quorvel under Xvfb and openbox, driven by keys as a person would.
# 1. A project with three files open, carets moved, bookmarks set and a fold collapsed, is left by
#    closing the window; the next start without arguments brings the project back with the same
#    files, order, active tab, carets, scroll positions, folds and bookmarks.
# 2. A preference changed in Options > Editor... reaches every open editor.
# 3. An edited file survives kill -9: the next start offers the copy and restores it.
set -u
# The system's python3, which has Xlib (start_window_manager and close_window.py use it).
export PATH=/usr/bin:$PATH
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home/proj"
cp "$binary" "$work/bin/quorvel"
export HOME="$work/home"
proj="$HOME/proj"

. "$here/lib.sh"

# A program and two units, long enough to scroll.
{ echo "program Main;"; echo "uses UnitA, UnitB;"; for i in $(seq 1 150); do echo "{ main line $i }"; done
  echo "begin"; echo "end."; } >"$proj/Main.qpr"
for u in UnitA UnitB; do
  { echo "unit $u;"; echo "interface"; echo "implementation"; for i in $(seq 1 300); do echo "{ $u line $i }"; done
    echo "procedure Folded;"; echo "begin"; echo "end;"; echo "end."; } >"$proj/$u.pas"
done

state_session() { # prints the stored session of the project
  python3 - "$work/bin/Projects" <<'PY'
import glob, json, sys
files = glob.glob(sys.argv[1] + "/Main.qpr-*.json")
print(json.dumps(json.load(open(files[0]))["session"], sort_keys=True) if files else "none")
PY
}

# First run: open the project, then the two units through File > Open; move the carets.
cat >"$work/first.sh" <<INNER
set -u
. "$here/lib.sh"
start_window_manager || exit 9
"$work/bin/quorvel" "$proj/Main.qpr" >"$work/stdout1.txt" 2>"$work/stderr1.txt" &
pid=\$!
win=\$(wait_window '^Quorvel 3\.1') || { echo "no main window"; exit 2; }
xdotool windowactivate --sync "\$win"
goto_line() {
  xdotool key alt+g
  local dialog
  dialog=\$(wait_window '^Go to Line') || exit 3
  wait_active "\$dialog"
  xdotool type --delay 30 "\$1"
  xdotool key Return
  wait_gone "\$dialog"
}
open_file() {
  xdotool key ctrl+o
  local dialog
  dialog=\$(wait_window '^Open\$') || exit 4
  wait_active "\$dialog"
  xdotool type --delay 20 "\$1"
  xdotool key Return
  wait_gone "\$dialog"
}
goto_line 20
open_file "$proj/UnitA.pas"
goto_line 200
xdotool key End ctrl+shift+3
# View > Fold All collapses the routine at the end (line 304).
menu_key 1 alt+v
menu_key 0 o
open_file "$proj/UnitB.pas"
goto_line 120
xdotool key ctrl+shift+1
# UnitA stays the active tab.
xdotool key ctrl+shift+Tab
import -window root "$out/sessions-before.png" 2>/dev/null
/usr/bin/python3 "$here/close_window.py" "\$win"
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/first.sh"
check "first run opened the three files and closed with 0" test $? -eq 0
first=$(state_session)
echo "stored: $first"
check "the session lists the three files in tab order with UnitA active and its fold" python3 - "$first" "$proj" <<'PY'
import json, sys
s = json.loads(sys.argv[1]); p = sys.argv[2]
names = [f["file"] for f in s["files"]]
ok = names == [p + "/Main.qpr", p + "/UnitA.pas", p + "/UnitB.pas"] and s["active"] == 1
a, b = s["files"][1], s["files"][2]
ok = ok and a["line"] == 199 and a["column"] > 0 and a["bookmarks"] == [{"number": 3, "line": 199}]
ok = ok and a.get("folds") == [303] and "folds" not in b
ok = ok and b["line"] == 119 and b["bookmarks"] == [{"number": 1, "line": 119}] and b["top"] > 0
sys.exit(0 if ok else 1)
PY

# Second run, without arguments: the project and its session come back; closed again at once, the
# stored session must be the same as before.
cat >"$work/second.sh" <<INNER
set -u
. "$here/lib.sh"
start_window_manager || exit 9
"$work/bin/quorvel" >"$work/stdout2.txt" 2>"$work/stderr2.txt" &
pid=\$!
win=\$(wait_window '^Quorvel 3\.1') || { echo "no main window"; exit 2; }
xdotool windowactivate --sync "\$win"
import -window root "$out/sessions-after.png" 2>/dev/null
/usr/bin/python3 "$here/close_window.py" "\$win"
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/second.sh"
check "second run reopened the last project and closed with 0" test $? -eq 0
second=$(state_session)
check "files, order, active tab, carets, scroll, folds and bookmarks came back the same" test "$first" = "$second"

# Third run: tab width 8 with spaces, set while the three files are open, reaches each of them: a
# Tab typed at the start of UnitA and of UnitB inserts eight spaces.
cat >"$work/third.sh" <<INNER
set -u
. "$here/lib.sh"
start_window_manager || exit 9
"$work/bin/quorvel" >"$work/stdout3.txt" 2>"$work/stderr3.txt" &
pid=\$!
win=\$(wait_window '^Quorvel 3\.1') || { echo "no main window"; exit 2; }
xdotool windowactivate --sync "\$win"
menu_key 1 alt+o
menu_key 0 e
dialog=\$(wait_window '^Editor Preferences') || { echo "no preferences dialog"; exit 3; }
wait_active "\$dialog"
import -window root "$out/sessions-preferences.png" 2>/dev/null
xdotool key alt+t ctrl+a
xdotool type --delay 30 8
xdotool key Return
wait_gone "\$dialog"
for n in 1 2; do
  xdotool key ctrl+Home Tab ctrl+s
  xdotool key ctrl+Tab
done
wait_text "$proj/UnitB.pas" '^        unit UnitB;' || { echo "UnitB did not get the tab width"; exit 4; }
# Past the welcome page to the program: from its last end, the matching key goes to its begin.
xdotool key ctrl+Tab
xdotool key ctrl+End Up Home ctrl+shift+b
xdotool type --delay 30 'X'
xdotool key ctrl+s
wait_text "$proj/Main.qpr" '^Xbegin' || { echo "the matching key did not reach the begin"; exit 5; }
/usr/bin/python3 "$here/close_window.py" "\$win"
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/third.sh"
check "third run changed the tab width and closed with 0" test $? -eq 0
check "UnitA got the new tab width" grep -q '^        unit UnitA;' "$proj/UnitA.pas"
check "UnitB got the new tab width" grep -q '^        unit UnitB;' "$proj/UnitB.pas"
check "Ctrl+Shift+B went from end to its begin" grep -q '^Xbegin' "$proj/Main.qpr"
check "the preference is kept in the settings file" grep -q 'TabWidth="8"' "$work/bin/quorvel.config.xml"

# Fourth run: text typed at the end of the program (the active tab now), then kill -9 once its
# recovery copy is written.
cat >"$work/fourth.sh" <<INNER
set -u
. "$here/lib.sh"
start_window_manager || exit 9
"$work/bin/quorvel" >"$work/stdout4.txt" 2>"$work/stderr4.txt" &
pid=\$!
win=\$(wait_window '^Quorvel 3\.1') || { echo "no main window"; exit 2; }
xdotool windowactivate --sync "\$win"
xdotool key ctrl+End
xdotool type --delay 30 'KEPT AFTER KILL'
while kill -0 \$pid 2>/dev/null && ! grep -rqs 'KEPT AFTER KILL' "$work/bin/Recovery"; do sleep 0.2; done
kill -9 \$pid
wait \$pid 2>/dev/null
exit 0
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/fourth.sh"
check "fourth run wrote a recovery copy before it was killed" grep -rqs 'KEPT AFTER KILL' "$work/bin/Recovery"
check "the file on disk does not have the text" test "$(grep -c 'KEPT AFTER KILL' "$proj/Main.qpr")" -eq 0

# Fifth run: the copy is offered; Yes restores it into its editor, which saves it.
cat >"$work/fifth.sh" <<INNER
set -u
. "$here/lib.sh"
start_window_manager || exit 9
"$work/bin/quorvel" >"$work/stdout5.txt" 2>"$work/stderr5.txt" &
pid=\$!
question=\$(wait_window '^Confirm') || { echo "no recovery question"; exit 2; }
xdotool windowactivate --sync "\$question"
wait_active "\$question"
import -window root "$out/sessions-recovery.png" 2>/dev/null
xdotool key Return
wait_gone "\$question"
# Restored edits are unsaved: the title starts with "*".
win=\$(wait_window 'Quorvel 3[.]1') || exit 3
xdotool windowactivate --sync "\$win"
xdotool key ctrl+s
wait_text "$proj/Main.qpr" 'KEPT AFTER KILL' || { echo "not restored"; exit 4; }
/usr/bin/python3 "$here/close_window.py" "\$win"
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/fifth.sh"
check "fifth run offered the copy, restored and saved it" test $? -eq 0
check "no copy is left after a normal end" test -z "$(find "$work/bin/Recovery" -name '*.json' 2>/dev/null)"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
