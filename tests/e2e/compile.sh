#!/usr/bin/env bash
# End-to-end: the real quorvel under Xvfb compiles a console program with an error from the menu,
# the error's line gets its mark in the gutter, Home and End in the messages panel select its first
# and last line, a double click on the error line lands on its line
# and column, the fix is typed and saved, Build
# and Run (in a terminal the test provides) give the program's output with its run parameters, and
# closing answers the save question.
set -u
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/project"
cp "$binary" "$work/bin/quorvel"
export HOME="$work/home"
fpc=$(command -v fpc) || { echo "FAILED: fpc is needed"; exit 1; }
project="$work/project/hello.qpr"
printf 'program hello;\r\n{$APPTYPE CONSOLE}\r\nbegin\r\n  writeln(%s);\r\n  writelnx(%s);\r\nend.\r\n' \
  "'first'" "'second'" >"$project"
# A fixed place and size, the compiler, the messages panel shown.
printf '<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>\r\n<Quorvel>\r\n  <Compiler Path="%s"/>\r\n  <IDE WindowLeft="0" WindowTop="0" WindowWidth="800" WindowHeight="600" CompilerMessagesPanelVisibility="True"/>\r\n</Quorvel>\r\n' \
  "$fpc" >"$work/bin/quorvel.config.xml"
# The terminal emulator: runs what it is given, answers the key the wrapper waits for, keeps the output.
cat >"$work/terminal.sh" <<TERM
#!/bin/sh
[ "\$1" = "-e" ] && shift
echo | "\$@" >"$work/run-output.txt" 2>&1
TERM
chmod +x "$work/terminal.sh"
export TERMINAL="$work/terminal.sh"

. "$here/lib.sh"

cat >"$work/drive.sh" <<INNER
set -u
"$work/bin/quorvel" "$project" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=\$!
. "$here/lib.sh"
win=\$(wait_window '^Quorvel 3\.1 ') || { echo "no main window"; exit 2; }
xdotool windowfocus --sync "\$win"
wait_active "\$win"
import -window "\$win" "$work/before-compile.png" 2>/dev/null
# Project > Compile.
menu_key 1 --window "\$win" alt+p
menu_key 0 c
box=\$(wait_window '^Error\$') || { echo "no failure box"; exit 3; }
import -window root "$out/compile-failed.png" 2>/dev/null
xdotool windowfocus --sync "\$box"
wait_active "\$box"
xdotool key Return
wait_gone "\$box"
xdotool windowfocus --sync "\$win"
wait_active "\$win"
import -window "\$win" "$work/after-compile.png" 2>/dev/null
# Home and End in the messages panel select its first line, then its last: the selection's colour
# shows in the list's top row, then in its bottom row (800x600, the panel 150 pixels high).
selected_at() {
  for _ in \$(seq 50); do
    import -window "\$win" "$work/keys.png" 2>/dev/null
    n=\$(convert "$work/keys.png" -crop 600x3+90+\$((\$1 - 1)) +repage -fuzz 8% -fill black -opaque '#4787D5' \
      -fill white +opaque black -format '%[fx:round(w*h*(1-mean))]' info: 2>/dev/null)
    [ "\${n:-0}" -gt 1000 ] && return 0
    sleep 0.1
  done
  return 1
}
# A click on another line than the double click's below: two clicks at one place within the double
# click time would make a double click of this one and the first of those.
xdotool mousemove --window "\$win" 200 470 click 1
xdotool key Home
selected_at 454 || { echo "Home did not select the first message"; exit 8; }
xdotool key End
selected_at 555 || { echo "End did not select the last message"; exit 9; }
# The error line: the panel shows the end of the output, the error is the fourth line from the bottom
# (at 800x600 with the panel 150 pixels high).
xdotool mousemove --window "\$win" 200 502 click --repeat 2 --delay 80 1
xdotool windowfocus --sync "\$win"
# The caret is on "writelnx": the fix replaces the rest of the line.
xdotool key shift+End
xdotool type --delay 10 "writeln('second ', ParamStr(1));"
xdotool key ctrl+s
wait_text "$project" "writeln('second ', ParamStr(1));" || { echo "fix not saved"; exit 4; }
# Project > Set Run Parameters...
menu_key 1 --window "\$win" alt+p
menu_key 0 p
dialog=\$(wait_window '^Set Run Parameters\$') || { echo "no run parameters dialog"; exit 5; }
xdotool windowfocus --sync "\$dialog"
wait_active "\$dialog"
xdotool type --delay 10 'alpha'
xdotool key Return
wait_gone "\$dialog"
xdotool windowfocus --sync "\$win"
wait_active "\$win"
# Build, then Run once the program is linked.
xdotool key shift+F9
while kill -0 "\$pid" 2>/dev/null && [ ! -x "$work/project/hello" ]; do sleep 0.2; done
wait_no_compiler
xdotool windowfocus --sync "\$win"
xdotool key F9
wait_text "$work/run-output.txt" 'second alpha' || { echo "no program output"; exit 6; }
import -window root "$out/compile-run.png" 2>/dev/null
# A change left unsaved: closing asks, and No closes without writing it.
xdotool type --delay 10 'unsaved'
/usr/bin/python3 "$here/close_window.py" "\$win"
question=\$(wait_window '^Confirm\$') || { echo "no save question"; exit 7; }
xdotool windowfocus --sync "\$question"
wait_active "\$question"
xdotool key alt+n
wait \$pid
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh"
rc=$?
check "compile, jump, fix, build, run and close went through, exit 0" test "$rc" -eq 0
# The editor's gutter (left of the text, above the messages panel) before and after the failed
# compile: the error's mark is drawn in its red only after it.
red_in_gutter() {
  convert "$1" -crop 80x330+80+65 +repage -fuzz 12% -fill black -opaque '#D02020' -fill white +opaque black \
    -format '%[fx:round(w*h*(1-mean))]' info: 2>/dev/null
}
check "no mark in the gutter before the compile" test "$(red_in_gutter "$work/before-compile.png")" = 0
check "the failed compile marked the error's line in the gutter" test "$(red_in_gutter "$work/after-compile.png")" -gt 20
check "the double click landed on line 5, column 3" grep -q "^  writeln('second ', ParamStr(1));" "$project"
check "the program ran in the terminal with its run parameters" grep -q '^second alpha' "$work/run-output.txt"
check "the run parameters are kept in fp.ini" grep -q 'Parameters=alpha' "$work/project/fp.ini"
check "the unsaved change was not written" bash -c "! grep -q unsaved '$project'"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
