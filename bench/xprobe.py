"""What the benchmarks that watch a program from outside share: the started program with its
focused top-level window (found by _NET_WM_PID), keys sent through XTEST, and the figures line."""
import argparse
import statistics
import subprocess
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest


def start(rounds, settle, more_arguments=None):
    """Reads --rounds, --settle, --timeout (with these defaults), what more_arguments(parser) adds and
    the program's command line after them (after "--"), and starts the program: (arguments, Probe)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=rounds)
    parser.add_argument("--settle", type=float, default=settle)
    parser.add_argument("--timeout", type=float, default=60.0)
    if more_arguments:
        more_arguments(parser)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no program given")
    return args, Probe(command, args.timeout, args.settle)


class Probe:
    def __init__(self, command, timeout, settle):
        """Starts COMMAND, waits up to TIMEOUT seconds for its window, then SETTLE seconds, and gives
        the window the keyboard focus."""
        self.d = display.Display()
        if not self.d.has_extension("DAMAGE") or not self.d.has_extension("XTEST"):
            sys.exit("the X server lacks DAMAGE or XTEST")
        self.d.damage_query_version()
        self.root = self.d.screen().root
        self._net_wm_pid = self.d.intern_atom("_NET_WM_PID")
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        start = time.monotonic()
        self.window = None
        while self.window is None:
            if self.process.poll() is not None:
                self.fail(f"the program ended with {self.process.returncode} before its window was shown")
            if time.monotonic() - start > timeout:
                self.fail("no window before the timeout")
            time.sleep(0.05)
            self.window = self._find_window()
        time.sleep(settle)
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.d.sync()

    def _find_window(self):
        # Top-level windows (children of the root or of a window manager's frame) of the process.
        stack = list(self.root.query_tree().children)
        while stack:
            w = stack.pop()
            try:
                pid = w.get_full_property(self._net_wm_pid, X.AnyPropertyType)
                attrs = w.get_attributes()
                if pid and pid.value[0] == self.process.pid and attrs.map_state == X.IsViewable \
                        and not attrs.override_redirect:
                    return w
                stack.extend(w.query_tree().children)
            except Exception:
                pass
        return None

    def key(self, keysym_name, modifiers=()):
        codes = [self.d.keysym_to_keycode(XK.string_to_keysym(m)) for m in modifiers]
        code = self.d.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        for c in codes:
            xtest.fake_input(self.d, X.KeyPress, c)
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        for c in reversed(codes):
            xtest.fake_input(self.d, X.KeyRelease, c)
        self.d.flush()

    def fail(self, message):
        self.process.terminate()
        self.process.wait()
        sys.exit(message)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def figures(samples):
    """median_ms=.. mean_ms=.. p90_ms=.. max_ms=.. of samples in milliseconds."""
    samples = sorted(samples)
    p90 = samples[min(len(samples) - 1, int(len(samples) * 0.9))]
    return (f"median_ms={statistics.median(samples):.2f} mean_ms={statistics.mean(samples):.2f} "
            f"p90_ms={p90:.2f} max_ms={samples[-1]:.2f}")
