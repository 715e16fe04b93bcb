#!/usr/bin/python3
"""Starts quorvel on a program whose caret line ends in "IntTo" and measures, from the outside, how
long Ctrl+Space takes to put the completion list on the screen: from the key event sent through XTEST
to the end of the first burst of drawing the X server sees in the list's window (DAMAGE extension;
the burst ends when the window has drawn nothing more for QUIET seconds, and the time of its last
drawing is taken). The list is the first override-redirect window mapped after the key.

Each round presses Ctrl+Space, measures, then Escape closes the list. The first round is printed on
its own (the server may still be reading the library), the median over the others:

  first_ms=F rounds=N median_ms=M mean_ms=M p90_ms=M max_ms=M

usage: completion.py [--rounds N] [--settle S] [--quiet S] -- PROGRAM FILE
"""
import os
import select
import sys
import time

from Xlib import X
from Xlib.ext import damage

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import xprobe  # noqa: E402


def main():
    args, probe = xprobe.start(
        rounds=30, settle=4.0, more_arguments=lambda p: p.add_argument("--quiet", type=float, default=0.1))
    d, root, process, key, fail = probe.d, probe.root, probe.process, probe.key, probe.fail

    # The caret to the end of the fourth line ("  WriteLn(IntTo").
    key("Home", ["Control_L"])
    for _ in range(3):
        key("Down")
    key("End")
    time.sleep(0.5)
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    while d.pending_events():
        d.next_event()

    def next_event(deadline):
        while True:
            if d.pending_events():
                return d.next_event(), time.monotonic()
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return None, None
            select.select([d], [], [], remaining)

    def measure():
        # Ctrl+Space, then the list's window: mapped, then drawn until it is quiet.
        t0 = time.monotonic()
        key("space", ["Control_L"])
        deadline = t0 + args.timeout
        listbox = None
        while listbox is None:
            event, _ = next_event(deadline)
            if event is None:
                fail("no completion list within the timeout")
            if event.type == X.MapNotify and event.override:
                listbox = event.window
                listbox.damage_create(damage.DamageReportNonEmpty)
                d.sync()
        last = None
        while True:
            event, when = next_event((last or deadline) + (args.quiet if last else 0))
            if event is None:
                if last is None:
                    fail("the list drew nothing")
                return (last - t0) * 1000.0
            if event.type == d.extension_event.DamageNotify and event.drawable.id == listbox.id:
                d.damage_subtract(event.damage)
                last = when

    samples = []
    first = None
    for n in range(args.rounds + 1):
        if process.poll() is not None:
            fail(f"the program ended with {process.returncode}")
        ms = measure()
        if n == 0:
            first = ms
        else:
            samples.append(ms)
        key("Escape")
        time.sleep(0.3)
        while d.pending_events():
            d.next_event()

    probe.stop()
    print(f"first_ms={first:.2f} rounds={len(samples)} {xprobe.figures(samples)}")


if __name__ == "__main__":
    main()
