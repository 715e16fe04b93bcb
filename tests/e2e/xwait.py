"""Waits for a state of the X display the end-to-end scripts need before their next key, so a slow or
loaded machine never sends a key to the wrong window:

  xwait.py popups COUNT PID   the program shows COUNT pop-up menus (0: every menu has closed)
  xwait.py active WINDOW PID  WINDOW has the keyboard focus (it or a window inside it)
  xwait.py gone WINDOW PID    WINDOW is no longer shown

Exits 0 once the state holds, 1 when the program PID has ended or after a minute without it."""
import os
import sys
import time

from Xlib import X, display, error

d = display.Display()
root = d.screen().root


def viewable(window):
    try:
        return window.get_attributes().map_state == X.IsViewable
    except error.XError:
        return False


def popups():
    count = 0
    for w in root.query_tree().children:
        try:
            a = w.get_attributes()
            if not a.override_redirect or a.map_state != X.IsViewable:
                continue
            wm_class = w.get_wm_class()
        except error.XError:
            continue
        if wm_class and wm_class[0] == "quorvel":
            count += 1
    return count


def focused(window_id):
    # With or without a window manager: the focus window or one of its ancestors.
    try:
        window = d.get_input_focus().focus
        while window and window != X.NONE and window != X.PointerRoot and window.id != root.id:
            if window.id == window_id:
                return True
            window = window.query_tree().parent
    except (error.XError, AttributeError):
        pass
    return False


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False


what, arg, pid = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
if what == "popups":
    holds = lambda: popups() == arg
elif what == "active":
    holds = lambda: focused(arg)
elif what == "gone":
    window = d.create_resource_object("window", arg)
    holds = lambda: not viewable(window)
else:
    sys.exit(f"unknown state {what}")

deadline = time.monotonic() + 60
while not holds():
    if not alive(pid) or time.monotonic() > deadline:
        sys.exit(1)
    time.sleep(0.05)
