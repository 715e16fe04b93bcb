#!/usr/bin/env bash
# End-to-end, with a window manager: closing the window with an edit whose folder was deleted
# answers Yes to the save question; the save fails, its error box comes, and the window stays open
# with the edit, which Ctrl+S writes once the folder is back. Then the window closes.
set -u
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/doc"
cp "$binary" "$work/bin/quorvel"
export HOME="$work/home"
file="$work/doc/notes.pas"
printf 'unit notes;\n' >"$file"
printf '<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>\r\n<Quorvel>\r\n  <IDE WindowLeft="0" WindowTop="0" WindowWidth="800" WindowHeight="600"/>\r\n</Quorvel>\r\n' \
  >"$work/bin/quorvel.config.xml"

. "$here/lib.sh"

cat >"$work/drive.sh" <<INNER
set -u
. "$here/lib.sh"
start_window_manager || exit 9
"$work/bin/quorvel" "$file" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=\$!
win=\$(wait_window '^Quorvel 3\.1 ') || { echo "no main window"; exit 2; }
xdotool windowactivate --sync "\$win"
xdotool type --delay 20 '{ kept }'
wait_title '^\*'
rm -rf "$work/doc"
/usr/bin/python3 "$here/close_window.py" "\$win"
question=\$(wait_window '^Confirm\$') || { echo "no save question"; exit 3; }
wait_active "\$question"
import -window root "$out/close-keeps-edits-question.png" 2>/dev/null
xdotool key alt+y
box=\$(wait_window '^Error\$') || { echo "no error box"; exit 4; }
wait_active "\$box"
import -window root "$out/close-keeps-edits-error.png" 2>/dev/null
xdotool key Return
wait_gone "\$box"
kill -0 "\$pid" 2>/dev/null || { echo "the program ended and took the edit with it"; exit 5; }
xdotool search --onlyvisible --name '^\*Quorvel 3\.1 - notes\.pas\$' >/dev/null || { echo "the window is gone or lost the edit"; exit 6; }
# The folder is back: the edit still in the editor is saved.
mkdir -p "$work/doc"
xdotool windowactivate --sync "\$win"
xdotool key ctrl+s
wait_text "$file" '{ kept }' || { echo "the edit was not saved"; exit 7; }
/usr/bin/python3 "$here/close_window.py" "\$win"
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh"
rc=$?
check "the failed save kept the window and the edit, which was saved later; exit 0" test "$rc" -eq 0
check "the file holds the edit" grep -q '^{ kept }unit notes;' "$file"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
