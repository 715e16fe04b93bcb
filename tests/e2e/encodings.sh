#!/usr/bin/env bash
# End-to-end: files keep their encoding. Each file is opened from the command line in the real
# window (under Xvfb with openbox), a character is typed at its start and one at its end, and Ctrl+S
# saves it: every other byte must stay as it was (Latin-1, UTF-16 LE and BE, UTF-8 with a mark, mixed
# line ends). A file mixing UTF-8 with Latin-1 and a binary file open read-only: typing and saving
# leave them as they were.
set -u
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/files"
cp "$binary" "$work/bin/quorvel"
export HOME="$work/home"
f="$work/files"
. "$here/lib.sh"

# name, bytes before, and the bytes of "Y" at the start and "Z" at the end afterwards (the mark stays
# first).
printf 'program latin1;\r\n{ caf\xe9 \xa9 \x80 }\r\nbegin\r\nend.\r\n' >"$f/latin1.pas"
printf 'Yprogram latin1;\r\n{ caf\xe9 \xa9 \x80 }\r\nbegin\r\nend.\r\nZ' >"$f/latin1.want"
printf '\xff\xfea\x00\xe9\x00\r\x00\n\x00\xac\x20\n\x00' >"$f/le.txt"
printf '\xff\xfeY\x00a\x00\xe9\x00\r\x00\n\x00\xac\x20\n\x00Z\x00' >"$f/le.want"
printf '\xfe\xff\x00a\x00\xe9\x00\n\xd8\x3d\xde\x00\x00\n' >"$f/be.txt"
printf '\xfe\xff\x00Y\x00a\x00\xe9\x00\n\xd8\x3d\xde\x00\x00\n\x00Z' >"$f/be.want"
printf '\xef\xbb\xbfunit u;\r\n{ \xe2\x82\xac }\ninterface\r\nend.\n' >"$f/bom.pas"
printf '\xef\xbb\xbfYunit u;\r\n{ \xe2\x82\xac }\ninterface\r\nend.\nZ' >"$f/bom.want"
printf 'UTF-8: caf\xc3\xa9\nLatin-1: caf\xe9\n' >"$f/mixed.txt"
printf 'MZ\x90\x00\x03\x00\x00\x00\x04\x00\xff\xff\n' >"$f/binary.bin"
cp "$f/mixed.txt" "$f/mixed.orig"
cp "$f/binary.bin" "$f/binary.orig"

# run_on FILE SHOT: opens FILE, types Y at the start and Z at the end, saves, takes a screenshot and
# closes the window.
cat >"$work/run.sh" <<'INNER'
set -u
. "$HERE/lib.sh"
file=$1
shot=$2
start_window_manager || exit 2
"$BIN" "$file" >"$file.stdout" 2>"$file.stderr" &
pid=$!
win=$(wait_window '^Quorvel') || { echo "no main window"; exit 3; }
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
xdotool key ctrl+Home
xdotool type --delay 30 'Y'
xdotool key ctrl+End
xdotool type --delay 30 'Z'
# The window takes the keys and the close request below in the order they were sent: the file is
# saved (or left alone when read-only) before the window closes.
xdotool key ctrl+s
import -window root "$shot" 2>/dev/null
/usr/bin/python3 "$HERE/close_window.py" "$win"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  import -window root "$shot.stuck.png" 2>/dev/null
  kill "$pid"
  echo "the window did not close"
  exit 4
fi
wait "$pid"
INNER
export HERE="$here" BIN="$work/bin/quorvel"

for name in latin1.pas le.txt be.txt bom.pas mixed.txt binary.bin; do
  xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/run.sh" "$f/$name" "$out/encodings-$name.png"
  check "$name: the window opened, saved and closed" test $? -eq 0
done
for name in latin1.pas le.txt be.txt bom.pas; do
  want="$f/${name%.*}.want"
  check "$name: every byte kept, the typed ones in its encoding" cmp "$f/$name" "$want"
done
check "a file mixing UTF-8 and Latin-1 stays as it was (read-only)" cmp "$f/mixed.txt" "$f/mixed.orig"
check "a binary file stays as it was (read-only)" cmp "$f/binary.bin" "$f/binary.orig"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
