#!/usr/bin/python3
"""Starts a program under the current X display and reports, from the outside, when its first
top-level window was mapped and when the server first saw drawing into it.

Every new top-level window gets a DAMAGE object as soon as it is created, so no paint can slip
by between the map and the watch. A window counts when its _NET_WM_PID is the started process.
After SETTLE seconds from the start the resident memory of the process is read from
/proc/PID/status, the program is ended with SIGTERM, and one line of key=value figures is printed:

  map=S paint=S last_paint=S rss_mb=M hwm_mb=M

(times in seconds from just before the exec; last_paint is the last drawing seen before SETTLE,
which shows whether the window was still filling in after its first paint).

usage: first_paint.py [--settle S] [--shot FILE] [--timeout S] -- PROGRAM [ARGS...]
"""
import argparse
import os
import select
import signal
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import damage


def status_kb(pid, key):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return -1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--settle", type=float, default=3.0)
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--shot")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no program given")

    d = display.Display()
    if not d.has_extension("DAMAGE"):
        sys.exit("the X server has no DAMAGE extension")
    d.damage_query_version()
    root = d.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    net_wm_pid = d.intern_atom("_NET_WM_PID")
    d.sync()

    t0 = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    watched = {}  # window id -> window, for top-level windows created after the start
    ours = None
    t_map = t_paint = t_last = None
    deadline_settle = t0 + args.settle
    deadline_give_up = t0 + args.timeout

    def fail(message):
        process.terminate()
        process.wait()
        sys.exit(message)

    while True:
        now = time.monotonic()
        if t_paint is not None and now >= deadline_settle:
            break
        if now >= deadline_give_up:
            fail("no painted window before the timeout")
        if process.poll() is not None:
            fail(f"the program ended with {process.returncode} before its window was painted")
        # Wait for the X connection, but wake up at the settle time and to notice an early exit.
        wake = deadline_settle if t_paint is not None else min(now + 0.05, deadline_give_up)
        if not d.pending_events():
            select.select([d.fileno()], [], [], max(0.0, wake - now))
        while d.pending_events():
            e = d.next_event()
            stamp = time.monotonic() - t0
            if e.type == X.CreateNotify and e.parent == root:
                w = e.window
                w.damage_create(damage.DamageReportNonEmpty)
                watched[w.id] = w
            elif e.type == X.MapNotify and ours is None and e.window.id in watched:
                prop = e.window.get_full_property(net_wm_pid, X.AnyPropertyType)
                if prop is not None and prop.value and int(prop.value[0]) == process.pid:
                    ours = e.window.id
                    t_map = stamp
            elif e.type == d.extension_event.DamageNotify:
                # NonEmpty reports once until the damage is subtracted; subtract to hear of the next.
                d.damage_subtract(e.damage)
                if ours is not None and e.drawable.id == ours:
                    if t_paint is None:
                        t_paint = stamp
                    if stamp <= args.settle:
                        t_last = stamp

    rss = status_kb(process.pid, "VmRSS")
    hwm = status_kb(process.pid, "VmHWM")
    if args.shot:
        subprocess.run(["import", "-window", "root", args.shot], check=False)
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    print(f"map={t_map:.4f} paint={t_paint:.4f} last_paint={t_last:.4f} "
          f"rss_mb={rss / 1024:.1f} hwm_mb={hwm / 1024:.1f}")


if __name__ == "__main__":
    main()
