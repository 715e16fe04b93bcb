#!/usr/bin/env bash
# End-to-end, with a window manager: a new console program, a typing error, Ctrl+F9 without saving
# (the compiler gets what the editor shows and is found without being set), the jump to the error,
# the fix typed, and F9 without saving runs the fixed program. The title marks unsaved text.
set -u
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/projects"
cp "$binary" "$work/bin/quorvel"
export HOME="$work/home"
command -v fpc >/dev/null || { echo "FAILED: fpc is needed"; exit 1; }
project="$work/projects/Hello.qpr"
# No compiler path stored: the first compile finds the compiler itself.
printf '<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>\r\n<Quorvel>\r\n  <IDE WindowLeft="0" WindowTop="0" WindowWidth="900" WindowHeight="650" CompilerMessagesPanelVisibility="True"/>\r\n  <Options DefaultProjectLocation="%s"/>\r\n</Quorvel>\r\n' \
  "$work/projects" >"$work/bin/quorvel.config.xml"
# The terminal emulator Run opens: runs the program, answers the key the wrapper waits for, keeps
# the output and says when it is over.
cat >"$work/terminal.sh" <<TERM
#!/bin/sh
[ "\$1" = "-e" ] && shift
echo | "\$@" >"$work/run-output.txt" 2>&1
touch "$work/run-ended"
TERM
chmod +x "$work/terminal.sh"
export TERMINAL="$work/terminal.sh"

. "$here/lib.sh"

cat >"$work/drive.sh" <<INNER
set -u
. "$here/lib.sh"
start_window_manager || exit 9
"$work/bin/quorvel" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=\$!
title() { xdotool getwindowname "\$win"; }
win=\$(wait_window '^Quorvel 3\.1 ') || { echo "no main window"; exit 2; }
xdotool windowactivate --sync "\$win"
# A new console program, named in its dialog.
xdotool key ctrl+n
dialog=\$(wait_window '^New Console Program\.\.\.\$') || { echo "no New dialog"; exit 3; }
wait_active "\$dialog"
xdotool key ctrl+a
xdotool type --delay 20 'Hello'
xdotool key Return
wait_text "$project" 'program Hello;' || { echo "no project file"; exit 4; }
wait_gone "\$dialog"
wait_active "\$win"
# The empty fourth line of the template gets a call of something that does not exist.
xdotool key ctrl+Home Down Down Down
xdotool type --delay 20 "  writelnx('from the editor');"
wait_title '^\*'
title >"$work/title-typed.txt"
# Compile without saving: the template on disk compiles, so the failure comes from the editor's text.
xdotool key ctrl+F9
box=\$(wait_window '^Error\$') || { echo "no failure box"; exit 5; }
wait_active "\$box"
import -window root "$out/workday-compile-failed.png" 2>/dev/null
xdotool key Return
wait_gone "\$box"
title >"$work/title-compiled.txt"
xdotool windowactivate --sync "\$win"
# Project > Next Message: to the error's line and column.
menu_key 1 alt+p
menu_key 0 x
# The caret is on "writelnx": the fix replaces the rest of the line; F9 without saving.
xdotool key shift+End
xdotool type --delay 20 "writeln('fixed output');"
xdotool key F9
# Until the program has run; a box instead (the compile failed) ends the wait.
while kill -0 "\$pid" 2>/dev/null && [ ! -e "$work/run-ended" ]; do
  if xdotool search --onlyvisible --name '^(Error|Information)\$' >/dev/null 2>&1; then
    import -window root "$out/workday-run-failed.png" 2>/dev/null
    echo "a box came instead of the run"; exit 6
  fi
  sleep 0.2
done
import -window root "$out/workday-run.png" 2>/dev/null
/usr/bin/python3 "$here/close_window.py" "\$win"
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1280x900x24" bash "$work/drive.sh"
rc=$?
check "new program, error, compile, jump, fix and run went through, exit 0" test "$rc" -eq 0
check "the title marked the unsaved text" grep -q '^\*Quorvel 3\.1 - Hello\.qpr \[Hello\]$' "$work/title-typed.txt"
check "the compile saved the editor: the title lost its mark" grep -q '^Quorvel 3\.1 - Hello\.qpr \[Hello\]$' "$work/title-compiled.txt"
check "Run saved the fix" grep -q "^  writeln('fixed output');" "$project"
check "Run compiled first and ran the fixed program" grep -q '^fixed output' "$work/run-output.txt"
check "the compiler found on the first compile is kept" grep -q "Path=\"$(command -v fpc)\"" "$work/bin/quorvel.config.xml"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
