# Shared by the end-to-end scripts. Sourced both by the outer script (check) and by the scripts that
# run inside Xvfb (wait_window, wait_text, which wait as long as the program $pid runs).

failures=0
passed=0
check() { # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok: $what"; passed=$((passed + 1)); else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# Prints the id of a visible window whose name matches $1, once there is one.
wait_window() {
  local win=""
  while [ -z "$win" ] && kill -0 "$pid" 2>/dev/null; do
    win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$win" ] || sleep 0.2
  done
  [ -n "$win" ] && echo "$win"
}

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Presses keys, then waits until the program shows $1 pop-up menus: menu_key 1 alt+f opens the File
# menu, menu_key 2 n its New submenu, menu_key 0 c runs an item. The next key then goes to the menu
# (or past it) however slow the machine is.
menu_key() { # menu_key COUNT [--window WINDOW] KEY...
  local count=$1; shift
  xdotool key "$@"
  /usr/bin/python3 "$e2e_dir/xwait.py" popups "$count" "$pid"
}

# Waits until the program shows $1 pop-up windows (menus, a completion list and its note, a hint).
wait_popups() { /usr/bin/python3 "$e2e_dir/xwait.py" popups "$1" "$pid"; }

# Waits until window $1 is the active one (the one keys go to).
wait_active() { /usr/bin/python3 "$e2e_dir/xwait.py" active "$1" "$pid"; }

# Waits until window $1 (a dialog that was answered) is no longer shown.
wait_gone() { /usr/bin/python3 "$e2e_dir/xwait.py" gone "$1" "$pid"; }

# Waits until the title of the window $win matches the pattern $1.
wait_title() {
  while kill -0 "$pid" 2>/dev/null && ! xdotool getwindowname "$win" 2>/dev/null | grep -q "$1"; do sleep 0.1; done
  xdotool getwindowname "$win" 2>/dev/null | grep -q "$1"
}

# Waits until the program $pid runs no compiler (a build has ended).
wait_no_compiler() {
  while kill -0 "$pid" 2>/dev/null && pgrep -P "$pid" -x fpc >/dev/null; do sleep 0.1; done
}

# Waits until the file $1 holds the text $2.
wait_text() {
  while kill -0 "$pid" 2>/dev/null && ! grep -q "$2" "$1" 2>/dev/null; do sleep 0.2; done
  grep -q "$2" "$1" 2>/dev/null
}

# Starts openbox on $DISPLAY and waits until it manages windows (or has died), so focus, activation
# and dialogs behave as on a desktop. Sets wm_pid.
start_window_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  while kill -0 "$wm_pid" 2>/dev/null; do
    /usr/bin/python3 -c '
import sys
from Xlib import display
d = display.Display()
atom = d.intern_atom("_NET_SUPPORTING_WM_CHECK")
sys.exit(0 if d.screen().root.get_full_property(atom, 0) else 1)' 2>/dev/null && return 0
    sleep 0.1
  done
  echo "the window manager did not start" >&2
  return 1
}

# A terminal emulator for the debugger's tests: $work/terminal.sh runs its command in a pseudo
# terminal from script(1), keeping the output in $work/terminal-output.txt, and is made $TERMINAL.
# The windows it stands for wait for Enter once their session is over, as a person would close
# them: end_terminals closes them (call it when the test ends).
use_script_terminal() {
  cat >"$work/terminal.sh" <<TERM
#!/bin/bash
[ "\$1" = "-e" ] && shift
cmd=\$(printf '%q ' "\$@")
echo \$\$ >>"$work/terminal-pids"
exec script -qfec "\$cmd" "$work/terminal-output.txt" </dev/null >/dev/null 2>&1
TERM
  chmod +x "$work/terminal.sh"
  export TERMINAL="$work/terminal.sh"
}
end_terminals() {
  [ -f "$work/terminal-pids" ] || return 0
  local t
  while read -r t; do
    pkill -P "$t" 2>/dev/null
    kill "$t" 2>/dev/null
  done <"$work/terminal-pids"
  return 0
}
