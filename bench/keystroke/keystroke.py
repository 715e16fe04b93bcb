#!/usr/bin/python3
"""Starts an editor on a file under the current X display and measures, from the outside, how long a
typed key takes to reach the screen: from the key event sent through XTEST to the first drawing the
X server sees in the editor's window (DAMAGE extension).

The program's top-level window is found by its _NET_WM_PID. After it has painted and SETTLE seconds
have passed, the window gets the focus and Ctrl+Home puts the caret at the top of the file; then each
round types one character or a BackSpace (alternately, so the file stays as it was). A caret that
blinks also draws: each round first waits for a blink (or for a quiet spell when nothing blinks) and
sends its key right after it, so the next drawing is the key's. One line of figures is printed:

  keys=N median_ms=M mean_ms=M p90_ms=M max_ms=M

usage: keystroke.py [--rounds N] [--settle S] [--timeout S] -- PROGRAM [ARGS...]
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
    args, probe = xprobe.start(rounds=60, settle=3.0)
    d, process, window, key, fail = probe.d, probe.process, probe.window, probe.key, probe.fail

    key("Home", ["Control_L"])
    time.sleep(1.0)
    window.damage_create(damage.DamageReportNonEmpty)
    d.sync()

    def next_damage(deadline):
        # Waits for drawing in the window; answers its time, or None at the deadline.
        while True:
            while d.pending_events():
                event = d.next_event()
                if event.type == d.extension_event.DamageNotify:
                    # NonEmpty reports once until the damage is subtracted.
                    d.damage_subtract(event.damage)
                    return time.monotonic()
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return None
            select.select([d], [], [], remaining)

    def drain(quiet):
        # Takes drawing until none comes for QUIET seconds.
        while next_damage(time.monotonic() + quiet) is not None:
            pass

    samples = []
    for n in range(args.rounds):
        if process.poll() is not None:
            fail(f"the program ended with {process.returncode} while typing")
        drain(0.15)
        next_damage(time.monotonic() + 1.2)  # a caret blink, when the caret blinks
        t0 = time.monotonic()
        key("x" if n % 2 == 0 else "BackSpace")
        t1 = next_damage(t0 + 5.0)
        if t1 is None:
            fail("a key drew nothing within 5 s")
        samples.append((t1 - t0) * 1000.0)

    probe.stop()
    print(f"keys={len(samples)} {xprobe.figures(samples)}")


if __name__ == "__main__":
    main()
