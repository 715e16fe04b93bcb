#!/usr/bin/env bash
# End-to-end: every shortcut of the window's command table, pressed as real keys with the caret in
# the code editor, does its command (the editor's own key bindings never get there first). Each
# "row KEY CHECK" below presses KEY and waits for its effect: a file written, a dialog shown, a
# compiler started. A command added to the window's table gets a row here (test_mainwindow fails
# until it has one).
set -u
binary=$1
out=${2:-/tmp}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/project" "$work/wrap"
cp "$binary" "$work/bin/quorvel"
# The language server beside the program, for the keys that ask it.
[ -x "$(dirname "$binary")/quorvel-pasls" ] && cp "$(dirname "$binary")/quorvel-pasls" "$work/bin/"
export HOME="$work/home"
fpc=$(command -v fpc) || { echo "FAILED: fpc is needed"; exit 1; }
hello="$work/project/hello.qpr"
unit="$work/project/b.pas"
# Two warnings with a position: lines 6 and 7.
printf 'program hello;\nprocedure run;\nvar\n  i, j: Integer;\nbegin\n  writeln(i);\n  writeln(j);\n  writeln(%s);\nend;\nbegin\n  run;\nend.\n' \
  "'ran'" >"$hello"
printf 'unit b;\ninterface\nimplementation\nprocedure p;\nbegin\nx:=1;\nend;\nend.\n{ end end }\n' >"$unit"
# A routine declared in the interface and given its body below, for the declaration keys.
greeter="$work/project/c.pas"
printf 'unit c;\ninterface\nprocedure Greet;\nimplementation\nprocedure Greet;\nbegin\nend;\nend.\n' >"$greeter"
# The compiler: the real one behind a wrapper that notes each start and, while "slow" exists, hangs
# until it is stopped.
cat >"$work/wrap/fpc" <<WRAP
#!/bin/sh
echo "\$*" >>"$work/compiles.log"
if [ -e "$work/slow" ]; then echo \$\$ >"$work/slow.pid"; exec sleep 300; fi
exec "$fpc" "\$@"
WRAP
chmod +x "$work/wrap/fpc"
printf '<?xml version="1.0" encoding="iso-8859-1" standalone="no"?>\r\n<Quorvel>\r\n  <Compiler Path="%s"/>\r\n  <IDE WindowLeft="0" WindowTop="0" WindowWidth="1000" WindowHeight="700" CompilerMessagesPanelVisibility="True"/>\r\n</Quorvel>\r\n' \
  "$work/wrap/fpc" >"$work/bin/quorvel.config.xml"
# The terminal Run opens: runs the program and keeps its output.
cat >"$work/terminal.sh" <<TERM
#!/bin/sh
[ "\$1" = "-e" ] && shift
echo | "\$@" >>"$work/run-output.txt" 2>&1
TERM
chmod +x "$work/terminal.sh"
export TERMINAL="$work/terminal.sh"

. "$here/lib.sh"

export here work hello unit greeter out
cat >"$work/drive.sh" <<'INNER'
set -u
. "$here/lib.sh"
start_window_manager || exit 2

# Waits until the command succeeds, as long as the program runs.
until_true() {
  while kill -0 "$pid" 2>/dev/null; do "$@" && return 0; sleep 0.1; done
  "$@"
}
# Waits until no visible window's name matches $1.
window_gone() { until_true sh -c "! xdotool search --onlyvisible --name '$1' >/dev/null 2>&1"; }
has_line() { grep -q -- "$2" "$1"; }
type_text() { xdotool type --delay 30 "$1"; }
# A dialog named $1 came; it closes with Escape and the editor has the keys again.
dialog_escapes() {
  wait_window "$1" >/dev/null || return 1
  xdotool key Escape
  window_gone "$1"
}

# The caret to line $1 through Go to Line (Alt+G).
goto_line() {
  xdotool key alt+g
  wait_window '^Go to Line Number' >/dev/null || return 1
  type_text "$1"
  xdotool key Return
  window_gone '^Go to Line Number'
}

current=""
row() { # row KEY CHECK...: presses KEY as the CHECK wants it and waits for its effect
  current=$1
  shift
  echo "row: $current"
  if "$@"; then echo "ok: $current"; else echo "FAILED: $current"; failed=1; fi
}
press() { xdotool key "$current"; }
failed=0

# ---- the checks, each pressing its row's key ----
compile_starts() {
  press
  until_true has_line "$work/compiles.log" 'hello.qpr' || return 1
  ! grep -q -- ' -B ' "$work/compiles.log" || return 1
  until_true test -x "$work/project/hello"
}
line_has() { sed -n "${2}p" "$1" | grep -q -- "$3"; }
next_message() { # the warnings for i (line 6) and j (line 7)
  press; type_text '{a}'
  press; type_text '{b}'
  xdotool key ctrl+s
  until_true line_has "$hello" 7 '{b}' && line_has "$hello" 6 '{a}'
}
previous_message() {
  press; type_text '{c}'
  xdotool key ctrl+s
  until_true line_has "$hello" 6 '{c}'
}
save_file() {
  type_text '{s}'
  press
  until_true has_line "$hello" '{s}'
}
build_starts() {
  touch "$work/stamp"
  press
  until_true has_line "$work/compiles.log" ' -B ' || return 1
  until_true test "$work/project/hello" -nt "$work/stamp"
}
run_runs() { # Run is enabled once the build has ended: pressed again until the program ran
  local tries=0
  press
  while ! has_line "$work/run-output.txt" 'ran' && kill -0 "$pid" 2>/dev/null; do
    sleep 0.2
    tries=$((tries + 1))
    [ $((tries % 10)) -eq 0 ] && press
  done
  has_line "$work/run-output.txt" 'ran'
}
stop_stops() {
  touch "$work/slow"
  xdotool key ctrl+F9
  until_true test -s "$work/slow.pid" || return 1
  local compiler
  compiler=$(cat "$work/slow.pid")
  press
  until_true sh -c "! kill -0 $compiler 2>/dev/null"
  rm -f "$work/slow"
}
bookmark_set() { # on the last line, then back to the top
  xdotool key ctrl+End
  press
  xdotool key ctrl+Home
  return 0
}
bookmark_jump() {
  press; type_text '{k}'
  xdotool key ctrl+s
  until_true sh -c "tail -n 1 '$hello' | grep -q '^{k}'"
}
open_opens() {
  press
  local dialog
  dialog=$(wait_window '^Open$') || return 1
  wait_active "$dialog"
  type_text "$unit"
  xdotool key Return
  window_gone '^Open$' || return 1
  type_text '{o}'
  xdotool key ctrl+s
  until_true has_line "$unit" '^{o}unit b;'
}
format_formats() {
  press
  wait_window '^Confirm$' >/dev/null || return 1
  xdotool key alt+y
  window_gone '^Confirm$' || return 1
  xdotool key ctrl+s
  until_true has_line "$unit" 'x := 1'
}
goto_goes() {
  xdotool key ctrl+End
  press
  wait_window '^Go to Line Number' >/dev/null || return 1
  type_text '1'
  xdotool key Return
  window_gone '^Go to Line Number' || return 1
  type_text '{g}'
  xdotool key ctrl+s
  until_true has_line "$unit" '^{g}{o}'
}
# Types a marker at the caret, saves, checks that line $1 of the unit holds it, then takes it out again.
marker_on_line() {
  type_text "$2"
  xdotool key ctrl+s
  until_true line_has "$unit" "$1" "$2" || return 1
  # BackSpace, not Undo: Undo may take back only part of what was typed.
  local i
  for i in $(seq 1 ${#2}); do xdotool key BackSpace; done
  xdotool key ctrl+s
  until_true sh -c "! grep -q -- '$2' '$unit'"
}
navigate_back() { # Go to Line left line 1 (where goto_goes typed): Alt+Left returns there
  goto_line 3 || return 1
  press
  marker_on_line 1 '{nb}'
}
navigate_forward() { press; marker_on_line 3 '{nf}'; }
# In c.pas: the caret on the name Greet of line $1, then KEY until a marker typed there lands on line
# $2 (the language server may still be starting), the marker taken out again.
greeter_on() { goto_line "$1" || return 1; xdotool key Home; for _ in $(seq 1 10); do xdotool key Right; done; }
lands_in_greeter() {
  local try
  for try in $(seq 1 30); do
    greeter_on "$1" || return 1
    press
    sleep 0.5
    type_text '{n}'
    xdotool key ctrl+s
    until_true has_line "$greeter" '{n}' || return 1
    local hit
    hit=$(grep -n -- '{n}' "$greeter" | cut -d: -f1)
    xdotool key BackSpace BackSpace BackSpace ctrl+s
    until_true sh -c "! grep -q -- '{' '$greeter'" || return 1
    [ "$hit" = "$2" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
  done
  return 1
}
declaration_goes() { # opens c.pas first, through File > Open
  xdotool key ctrl+o
  local dialog
  dialog=$(wait_window '^Open$') || return 1
  wait_active "$dialog"
  type_text "$greeter"
  xdotool key Return
  window_gone '^Open$' || return 1
  lands_in_greeter 5 3
}
body_goes() { lands_in_greeter 3 5; }
declaration_again() { lands_in_greeter 5 3; }
find_finds() {
  xdotool key ctrl+Home
  press
  wait_window '^Find' >/dev/null || return 1
  xdotool key ctrl+a
  type_text 'end'
  xdotool key Return
  window_gone '^Find' || return 1
  type_text 'E1'
  xdotool key ctrl+s
  until_true has_line "$unit" 'E1;'
}
find_next() {
  press; type_text 'E2'
  xdotool key ctrl+s
  until_true has_line "$unit" 'E2\.'
}
find_previous() {
  xdotool key ctrl+End
  press; type_text 'E3'
  xdotool key ctrl+s
  until_true has_line "$unit" 'end E3'
}
comment_text() { # a new last line, selected
  xdotool key ctrl+End Return
  type_text 'zzz'
  xdotool key shift+Home
  press
  xdotool key ctrl+s
  until_true has_line "$unit" '^{zzz}$'
}
comment_lines() { # the caret's line
  xdotool key End Return
  type_text 'yyy'
  press
  xdotool key ctrl+s
  until_true has_line "$unit" '^// *yyy'
}
uncomment_lines() { # the same line again, from the main keyboard
  press
  xdotool key ctrl+s
  until_true has_line "$unit" '^yyy$'
}
guid_inserted() {
  xdotool key End Return
  press
  xdotool key ctrl+s
  until_true has_line "$unit" "^\['{[0-9A-F]\{8\}-[0-9A-F]\{4\}-[0-9A-F]\{4\}-[0-9A-F]\{4\}-[0-9A-F]\{12\}}'\]"
}
select_all() {
  press; type_text 'A1'
  xdotool key ctrl+s
  until_true sh -c "[ \"\$(cat '$unit')\" = A1 ]"
}
delete_deletes() {
  xdotool key Home
  press
  xdotool key ctrl+s
  until_true sh -c "[ \"\$(cat '$unit')\" = 1 ]"
}
copy_copies() {
  xdotool key ctrl+a
  press
  xdotool key ctrl+End ctrl+v ctrl+s
  until_true sh -c "[ \"\$(cat '$unit')\" = 11 ]"
}
paste_pastes() {
  press
  xdotool key ctrl+s
  until_true sh -c "[ \"\$(cat '$unit')\" = 111 ]"
}
cut_cuts() {
  xdotool key ctrl+a
  press
  xdotool key ctrl+s
  until_true test ! -s "$unit" || return 1
  xdotool key ctrl+v ctrl+v ctrl+s
  until_true sh -c "[ \"\$(cat '$unit')\" = 111111 ]"
}
undo_undoes() {
  type_text 'qq'
  xdotool key ctrl+s
  until_true sh -c "[ \"\$(cat '$unit')\" = 111111qq ]" || return 1
  press
  xdotool key ctrl+s
  until_true sh -c "[ \"\$(cat '$unit')\" = 111111 ]"
}
redo_redoes() {
  press
  xdotool key ctrl+s
  until_true sh -c "[ \"\$(cat '$unit')\" = 111111qq ]"
}
previous_tab() { # from b.pas (the last tab) to hello.qpr
  press; type_text '{t}'
  xdotool key ctrl+s
  until_true has_line "$hello" '{t}'
}
next_tab() {
  press; type_text 'n'
  xdotool key ctrl+s
  until_true sh -c "[ \"\$(cat '$unit')\" = 111111qqn ]"
}
save_all() { # a change in each file, saved at once
  type_text 'm'
  xdotool key ctrl+shift+Tab
  type_text '{m}'
  press
  until_true has_line "$hello" '{m}' && until_true sh -c "[ \"\$(cat '$unit')\" = 111111qqnm ]"
}
close_file() { # b.pas closes; hello.qpr is the active tab again
  xdotool key ctrl+Tab
  press
  type_text '{w}'
  xdotool key ctrl+s
  until_true has_line "$hello" '{w}'
}
close_all() { # the unsaved change is dropped, and the file reopens as it is on disk
  type_text '{u}'
  press
  wait_window '^Confirm$' >/dev/null || return 1
  xdotool key alt+n
  window_gone '^Confirm$' || return 1
  xdotool key ctrl+o
  local dialog
  dialog=$(wait_window '^Open$') || return 1
  wait_active "$dialog"
  type_text "$hello"
  xdotool key Return
  window_gone '^Open$' || return 1
  # The project opens again meanwhile: keys go to the window once it has the focus back.
  wait_active "$win"
  type_text '{r}'
  xdotool key ctrl+s
  until_true has_line "$hello" '^{r}' && ! grep -q '{u}' "$hello"
}
matching_jumps() { # from the routine's begin (line 5) to its end (line 9)
  goto_line 5 || return 1
  xdotool key Home
  press
  type_text '{j}'
  xdotool key ctrl+s
  until_true line_has "$hello" 9 '{j}'
}
new_program_dialog() { press; dialog_escapes '^New Console Program\.\.\.$'; }
replace_dialog() { press; dialog_escapes '^Replace'; }
find_in_files_dialog() { press; dialog_escapes '^Find in Files$'; }
modes_dialog() { press; dialog_escapes '^Edit Compiler Modes$'; }
full_screen() {
  press
  until_true sh -c "xdotool getwindowgeometry '$win' | grep -q 'Geometry: 1280x1024'" || return 1
  press
  until_true sh -c "! xdotool getwindowgeometry '$win' | grep -q 'Geometry: 1280x1024'"
}
exits() {
  press
  until_true sh -c "! kill -0 $pid 2>/dev/null"
}

# ---- the debugger's keys, on a debug build of hello (its lines: 5 begin of run, 6-8 its writelns, 9
# its end, 10 begin, 11 "run;", 12 "end.") ----
# The debugged program, and whether gdb holds it stopped.
held() {
  local p
  p=$(pgrep -f "^$work/project/debug/[^ ]*/hello" | head -n 1)
  [ -n "$p" ] && [ "$(awk '{print $3}' /proc/"$p"/stat 2>/dev/null)" = t ]
}
# Types MARK at the caret and saves until it lands on one of the LINES: a stop moves the caret to
# its line once the debugger reports it, so a mark typed before that is taken back and typed again.
mark_lands() {
  local mark=$1 try n line
  shift
  for try in $(seq 1 50); do
    type_text "$mark"
    xdotool key ctrl+s
    for n in $(seq 1 50); do grep -q -- "$mark" "$hello" && break; sleep 0.1; done
    n=$(grep -n -- "$mark" "$hello" | head -n 1 | cut -d: -f1)
    [ -n "$n" ] || return 1
    for line in "$@"; do [ "$n" = "$line" ] && return 0; done
    for line in $(seq 1 ${#mark}); do xdotool key BackSpace; done
    xdotool key ctrl+s
    sleep 0.2
  done
  return 1
}
breakpoint_kept() { # on line 11, kept in the project's state in the settings folder
  goto_line 11 || return 1
  press
  until_true sh -c "grep -rqsE '\"line\": *11' '$work/bin/Projects'"
}
debug_starts() { # no session: the debug build, stopped at the first line (11)
  xdotool key End
  press
  until_true held || return 1
  mark_lands '{d8}' 11
}
steps_into() { # into run, at its begin or first line
  xdotool key End
  press
  mark_lands '{d7}' 5 6
}
runs_to_cursor() { # to the line of writeln('ran')
  goto_line 8 || return 1
  xdotool key End
  press
  mark_lands '{d4}' 8
}
evaluate_dialog() { press; dialog_escapes '^Evaluate'; }
steps_out() { # back in the main block, after the call
  xdotool key End
  press
  mark_lands '{du}' 11 12 || return 1
  xdotool key ctrl+F2
  until_true sh -c "! pgrep -f '^$work/project/debug/' >/dev/null"
}

debugging_starts() { # no session: runs to the breakpoint on line 11, then Ctrl+F2 ends it
  xdotool key End
  press
  until_true held || return 1
  mark_lands '{ds}' 11 || return 1
  xdotool key ctrl+F2
  until_true sh -c "! pgrep -f '^$work/project/debug/' >/dev/null"
}

# ---- the run ----
"$work/bin/quorvel" "$hello" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
win=$(wait_window '^Quorvel 3\.1') || { echo "no main window"; exit 3; }
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"

# The key                What it must do
row ctrl+F9              compile_starts
row F6                   next_message
row shift+F6             previous_message
row ctrl+s               save_file
row shift+F9             build_starts
row F9                   run_runs
row ctrl+F2              stop_stops
row ctrl+shift+1         bookmark_set
row ctrl+1               bookmark_jump
row ctrl+o               open_opens
row ctrl+d               format_formats
row alt+g                goto_goes
row alt+Left             navigate_back
row alt+Right            navigate_forward
row ctrl+f               find_finds
row F3                   find_next
row shift+F3             find_previous
row ctrl+k               comment_text
row ctrl+KP_Divide       comment_lines
row ctrl+slash           uncomment_lines
row ctrl+shift+g         guid_inserted
row ctrl+h               replace_dialog
row ctrl+shift+f         find_in_files_dialog
row ctrl+a               select_all
row Delete               delete_deletes
row ctrl+c               copy_copies
row ctrl+v               paste_pastes
row ctrl+x               cut_cuts
row ctrl+z               undo_undoes
row ctrl+y               redo_redoes
row ctrl+shift+Tab       previous_tab
row ctrl+Tab             next_tab
row ctrl+shift+s         save_all
row ctrl+shift+b         matching_jumps
row ctrl+w               close_file
row ctrl+shift+w         close_all
row F5                   breakpoint_kept
row F8                   debug_starts
row F7                   steps_into
row F4                   runs_to_cursor
row ctrl+F7              evaluate_dialog
row shift+F8             steps_out
row shift+F5             debugging_starts
row alt+Up               declaration_goes
row ctrl+shift+Down      body_goes
row ctrl+shift+Up        declaration_again
row ctrl+n               new_program_dialog
row ctrl+shift+F11       modes_dialog
row F11                  full_screen
import -window root "$out/shortcuts.png" 2>/dev/null
row ctrl+q               exits
wait $pid

# Alt+F4 in a run of its own, since it ends the program too.
"$work/bin/quorvel" "$hello" >>"$work/stdout.txt" 2>>"$work/stderr.txt" &
pid=$!
win=$(wait_window '^Quorvel 3\.1') || { echo "no main window"; exit 4; }
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
row alt+F4               exits
wait $pid
kill "$wm_pid" 2>/dev/null
exit $failed
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/drive.sh" | tee "$work/rows.txt"
rc=${PIPESTATUS[0]}
check "every shortcut did its command with the editor focused" test "$rc" -eq 0
check "no row failed" sh -c "! grep -q '^FAILED' '$work/rows.txt'"
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
