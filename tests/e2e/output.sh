#!/usr/bin/env bash
# End-to-end: a console program run in the Output panel by real keys under Xvfb and openbox. F9
# compiles and runs it in the panel (its run parameters ask for that), the keyboard is the
# program's: a name typed and Return answer its ReadLn, and its coloured greeting shows in the panel.
set -u
export PATH=/usr/bin:$PATH
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/project"
cp "$binary" "$work/bin/quorvel"
export HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache"
program="$work/project/ask.lpr"
cat >"$program" <<'PAS'
program ask;
var
  S: string;
  F: Text;
begin
  Write('Name? ');
  ReadLn(S);
  WriteLn(#27'[42;30m', 'Hello, ', S, '!', #27'[0m');
  Assign(F, 'answer.txt');
  Rewrite(F);
  WriteLn(F, S);
  Close(F);
end.
PAS
printf '[Run]\nOutputPanel=1\n' >"$work/project/fp.ini"
printf '<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>\r\n<Quorvel>\r\n  <IDE WindowLeft="0" WindowTop="0" WindowWidth="1000" WindowHeight="700"/>\r\n  <Compiler Path="%s"/>\r\n</Quorvel>\r\n' \
  "$(command -v fpc)" >"$work/bin/quorvel.config.xml"

. "$here/lib.sh"

export here work program out
cat >"$work/drive.sh" <<'INNER'
set -u
. "$here/lib.sh"
start_window_manager || exit 9
"$work/bin/quorvel" "$program" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
win=$(wait_window '^Quorvel 3\.1 ') || { echo "no main window"; exit 2; }
xdotool windowactivate --sync "$win"
wait_active "$win"
xdotool key F9
# The program runs once the window has started it (after the compile).
for i in $(seq 1 300); do
  pgrep -P "$pid" -x ask >/dev/null && break
  kill -0 "$pid" 2>/dev/null || exit 3
  sleep 0.2
done
pgrep -P "$pid" -x ask >/dev/null && echo started >"$work/started.txt"
xdotool type --delay 40 'World'
xdotool key Return
for i in $(seq 1 100); do
  grep -q World "$work/project/answer.txt" 2>/dev/null && break
  sleep 0.1
done
# The greeting is drawn once the program has ended.
while pgrep -P "$pid" -x ask >/dev/null; do sleep 0.1; done
sleep 0.5
import -window root "$out/output-panel.png" 2>/dev/null
/usr/bin/python3 "$here/close_window.py" "$win"
wait $pid
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/drive.sh" | tee "$work/drive.txt"
rc=${PIPESTATUS[0]}
check "the window ran and closed, exit 0" test "$rc" -eq 0
check "F9 compiled the program and ran it in the window" grep -qx started "$work/started.txt"
check "what was typed into the panel answered the program's ReadLn" grep -qx World "$work/project/answer.txt"
# The greeting's green background (SGR 42), in the lower half of the window where the panel is.
check "the panel shows the program's colours" bash -c "
  /usr/bin/convert '$out/output-panel.png' -crop 1000x330+0+380 txt:- 2>/dev/null | grep -c '#00CD00' | awk '{ exit !(\$1 > 100) }'"
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
