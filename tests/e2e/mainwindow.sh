#!/usr/bin/env bash
# End-to-end: the real quorvel under Xvfb, driven by keyboard and mouse as a person would.
# First run: File > New > Console Program through its dialog, typing into the editor, saving, moving
# the window and closing it. Second run: the window comes back where it was left, the welcome page
# lists the project and a click on it reopens it, and so does File > Reopen.
set -u
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home"
cp "$binary" "$work/bin/quorvel"
export HOME="$work/home"
project="$HOME/NewProject/Hello.qpr"

. "$here/lib.sh"

# First run.
cat >"$work/first.sh" <<INNER
set -u
. "$here/lib.sh"
"$work/bin/quorvel" >"$work/stdout1.txt" 2>"$work/stderr1.txt" &
pid=\$!
win=\$(wait_window '^Quorvel 3\.1 ') || { echo "no main window"; exit 2; }
xdotool windowmove --sync "\$win" 120 90
# Without a window manager the test gives the keyboard focus itself, also after a dialog closes.
xdotool windowfocus --sync "\$win"
wait_active "\$win"
menu_key 1 --window "\$win" alt+f
menu_key 2 n
menu_key 0 c
dialog=\$(wait_window '^New Console Program\.\.\.\$') || { echo "no New dialog"; exit 3; }
wait_active "\$dialog"
xdotool key ctrl+a
xdotool type --delay 20 'Hello'
xdotool key Return
wait_text "$project" 'program Hello;' || { echo "no project file"; exit 4; }
wait_gone "\$dialog"
xdotool windowfocus --sync "\$win"
wait_active "\$win"
# The caret is at the start of the new program: type a line above it and save.
xdotool type --delay 20 '{ typed in the editor }'
xdotool key Return ctrl+s
wait_text "$project" 'typed in the editor' || { echo "not saved"; exit 5; }
import -window root "$out/mainwindow-first.png" 2>/dev/null
# File > Close Project: the next start begins at the welcome page instead of reopening it.
menu_key 1 --window "\$win" alt+f
menu_key 0 p
/usr/bin/python3 "$here/close_window.py" "\$win"
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/first.sh"
rc=$?
check "first run created the program, saved the typed text and exited with 0" test "$rc" -eq 0
check "the program file holds the template and the typed line" \
  grep -q '^{ typed in the editor }' "$project"
check "the project folder got its configuration files" test -f "$HOME/NewProject/fp.cfg" -a -f "$HOME/NewProject/fp.ini"
check "the settings file was written with the window's place" \
  grep -q 'WindowLeft="120"' "$work/bin/quorvel.config.xml"
check "the recent list names the project" grep -q "$project" "$work/bin/quorvel.recents.ini"

# Second run.
cat >"$work/second.sh" <<INNER
set -u
. "$here/lib.sh"
"$work/bin/quorvel" >"$work/stdout2.txt" 2>"$work/stderr2.txt" &
pid=\$!
win=\$(wait_window '^Quorvel 3\.1 ') || { echo "no main window"; exit 2; }
xdotool windowfocus --sync "\$win"
wait_active "\$win"
xdotool getwindowgeometry "\$win" >"$work/geometry.txt"
import -window root "$out/mainwindow-welcome.png" 2>/dev/null
# The welcome page's first entry: the list starts below the logo and the section's title.
# The click opens the project before the window reads the keys that follow it.
xdotool mousemove --window "\$win" 160 222 click 1
xdotool windowfocus --sync "\$win"
# The session brings the caret back where it was left: type at the top.
xdotool key ctrl+Home
xdotool type --delay 20 'W'
xdotool key ctrl+s
wait_text "$project" '^W{ typed' || { echo "welcome page did not reopen the project"; exit 3; }
# Close it, then File > Reopen > the newest entry.
xdotool key ctrl+w
menu_key 1 --window "\$win" alt+f
menu_key 2 r
menu_key 0 Return
xdotool windowfocus --sync "\$win"
wait_active "\$win"
# The session brings the caret back where it was left: type at the top.
xdotool key ctrl+Home
xdotool type --delay 20 'R'
xdotool key ctrl+s
wait_text "$project" '^RW{ typed' || { echo "Reopen did not open the project"; exit 4; }
/usr/bin/python3 "$here/close_window.py" "\$win"
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/second.sh"
rc=$?
check "second run reopened the project from the welcome page and the Reopen menu, exit 0" test "$rc" -eq 0
check "the window came back where it was left" grep -q 'Position: 120,90' "$work/geometry.txt"

# Third run: "-new FOLDER" asks for the new file before the window, which opens after a Cancel.
cat >"$work/third.sh" <<INNER
set -u
. "$here/lib.sh"
"$work/bin/quorvel" -new "$HOME/Other" >"$work/stdout3.txt" 2>"$work/stderr3.txt" &
pid=\$!
dialog=\$(wait_window '^New File\.\.\.\$') || { echo "no New File dialog"; exit 2; }
if xdotool search --onlyvisible --name '^Quorvel 3\.1 \$' >/dev/null 2>&1; then echo "window before the dialog"; exit 3; fi
# Its Cancel button does not answer Escape: the window's close button cancels.
/usr/bin/python3 "$here/close_window.py" "\$dialog"
win=\$(wait_window '^Quorvel 3\.1 ') || { echo "no main window after the dialog"; exit 4; }
/usr/bin/python3 "$here/close_window.py" "\$win"
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/third.sh"
rc=$?
check "-new showed the New File dialog first and the window after a Cancel" test "$rc" -eq 0

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
