#!/usr/bin/env bash
# End-to-end: code insight with the real language server beside the real program, under Xvfb with
# openbox and real keys: in a "uses SysUtils" program, "(" shows the parameter hint, Ctrl+Space after
# "IntTo" offers IntToStr, "S" filters the list and Return inserts it; the saved program compiles
# and prints what IntToStr made. Screenshots of the hint and the list go to the output folder.
set -u
binary=$1
server=$2
out=${3:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/project"
cp "$binary" "$work/bin/quorvel"
cp "$server" "$work/bin/quorvel-pasls"
export HOME="$work/home"
. "$here/lib.sh"
fpc=$(command -v fpc) || { echo "FAILED: fpc is needed"; exit 1; }
project="$work/project/numbers.qpr"
printf 'program numbers;\nuses SysUtils;\nbegin\nend.\n' >"$project"
printf '<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>\r\n<Quorvel>\r\n  <Compiler Path="%s"/>\r\n  <IDE WindowLeft="0" WindowTop="0" WindowWidth="1000" WindowHeight="700"/>\r\n</Quorvel>\r\n' \
  "$fpc" >"$work/bin/quorvel.config.xml"

cat >"$work/run.sh" <<INNER
set -u
. "$here/lib.sh"
start_window_manager || exit 2
"$work/bin/quorvel" "$project" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=\$!
win=\$(wait_window '^Quorvel') || { echo "no main window"; exit 3; }
xdotool windowactivate --sync "\$win" 2>/dev/null || xdotool windowfocus --sync "\$win"
# To the start of "end.", a new line above it.
xdotool key ctrl+End Up Home Return Up
xdotool type --delay 40 '  WriteLn('
xdotool type --delay 40 'IntTo'
# The list and the note beside it, once the server has answered.
xdotool key ctrl+space
wait_popups 2
import -window root "$out/completion-list.png" 2>/dev/null
xdotool type --delay 40 'S'
import -window root "$out/completion-filtered.png" 2>/dev/null
xdotool key Return
wait_popups 0
# The parameter hint of IntToStr.
xdotool type --delay 40 '('
wait_popups 1
import -window root "$out/completion-parameters.png" 2>/dev/null
xdotool type --delay 40 '6 * 7));'
xdotool key Escape ctrl+s
wait_text "$project" 'IntToStr(6 \* 7)' || { echo "IntToStr was not inserted"; exit 4; }
/usr/bin/python3 "$here/close_window.py" "\$win"
for _ in \$(seq 100); do kill -0 "\$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "\$pid" 2>/dev/null && { kill "\$pid"; echo "the window did not close"; exit 9; }
wait "\$pid"
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/run.sh"
rc=$?
check "the program ran and closed" test "$rc" -eq 0
check "IntToStr was chosen from the list" grep -q 'WriteLn(IntToStr(6 \* 7));' "$project"
(cd "$work/project" && "$fpc" -vi-n-h-w- numbers.qpr >"$work/fpc.txt" 2>&1)
check "the program compiles" test -x "$work/project/numbers"
check "and prints 42" test "$("$work/project/numbers" 2>/dev/null)" = "42"
[ "$failures" -eq 0 ] || { cat "$project"; cat "$work/stderr.txt"; }
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
