#!/usr/bin/env bash
# End-to-end: File > New > Text File opens an untitled editor whose Ctrl+S asks a name; File > Save
# As... on the project's main file writes the new file, the tab follows it, and Yes to the question
# moves the project there (its settings files go along). Real keys under Xvfb with openbox.
set -u
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/proj" "$work/moved" "$work/plain"
cp "$binary" "$work/bin/quorvel"
export HOME="$work/home"
. "$here/lib.sh"
printf 'program Hello;\nbegin\nend.\n' >"$work/proj/Hello.qpr"

cat >"$work/run.sh" <<INNER
set -u
. "$here/lib.sh"
start_window_manager || exit 2
"$work/bin/quorvel" "$work/proj/Hello.qpr" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=\$!
win=\$(wait_window '^Quorvel') || { echo "no main window"; exit 3; }
xdotool windowactivate --sync "\$win" 2>/dev/null || xdotool windowfocus --sync "\$win"
# New > Text File, type, Ctrl+S asks the name.
menu_key 1 alt+f
menu_key 2 n
menu_key 0 t
xdotool type --delay 30 'plain words'
xdotool key ctrl+s
dialog=\$(wait_window '^Save As') || { echo "no Save As dialog for the untitled file"; exit 4; }
wait_active "\$dialog"
xdotool key ctrl+a
xdotool type --delay 20 "$work/plain/notes.txt"
xdotool key Return
wait_text "$work/plain/notes.txt" 'plain words' || { echo "untitled text not saved"; exit 5; }
import -window root "$out/saveas-untitled.png" 2>/dev/null
# Back to the program's tab (Ctrl+Shift+Tab would be the window's; click-free: close this one).
xdotool key ctrl+w
menu_key 1 alt+f
menu_key 0 v
dialog=\$(wait_window '^Save As') || { echo "no Save As dialog"; exit 6; }
wait_active "\$dialog"
xdotool key ctrl+a
xdotool type --delay 20 "$work/moved/Moved.qpr"
xdotool key Return
# The question whether the project moves: Yes.
question=\$(wait_window '^Confirm\$') || { echo "no question whether the project moves"; exit 7; }
wait_active "\$question"
xdotool key alt+y
wait_text "$work/moved/Moved.qpr" 'program Hello' || { echo "Save As did not write"; exit 7; }
wait_gone "\$question"
xdotool windowactivate --sync "\$win" 2>/dev/null || true
wait_active "\$win"
xdotool key ctrl+Home
xdotool type --delay 30 '{moved}'
xdotool key ctrl+s
wait_text "$work/moved/Moved.qpr" '{moved}program' || { echo "the tab did not follow the new name"; exit 8; }
import -window root "$out/saveas-moved.png" 2>/dev/null
/usr/bin/python3 "$here/close_window.py" "\$win"
for _ in \$(seq 100); do kill -0 "\$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "\$pid" 2>/dev/null && { kill "\$pid"; echo "the window did not close"; exit 9; }
wait "\$pid"
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/run.sh"
check "untitled file saved under the name asked, Save As followed by the tab, window closed" test $? -eq 0
check "the old main file is as it was" cmp -s "$work/proj/Hello.qpr" <(printf 'program Hello;\nbegin\nend.\n')
check "the project moved with its settings files" test -f "$work/moved/fp.cfg" -a -f "$work/moved/fp.ini"
check "the recent list names the moved project" grep -q "$work/moved/Moved.qpr" "$work/bin/quorvel.recents.ini"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
