"""Prints the text the X clipboard holds (the CLIPBOARD selection as UTF-8), so an end-to-end script
can read what a window copied with Ctrl+C. Exits 1 when no window owns the clipboard or the owner
does not answer within ten seconds."""
import sys
import time

from Xlib import X, display

d = display.Display()
window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
clipboard = d.intern_atom("CLIPBOARD")
utf8 = d.intern_atom("UTF8_STRING")
target = d.intern_atom("QUORVEL_E2E_CLIPBOARD")
if d.get_selection_owner(clipboard) == X.NONE:
    sys.exit(1)
window.convert_selection(clipboard, utf8, target, X.CurrentTime)
d.flush()
deadline = time.time() + 10
while time.time() < deadline:
    while d.pending_events():
        event = d.next_event()
        if event.type == X.SelectionNotify:
            if event.property == X.NONE:
                sys.exit(1)
            value = window.get_full_property(target, X.AnyPropertyType)
            data = value.value if value else b""
            if isinstance(data, str):
                data = data.encode()
            sys.stdout.write(bytes(data).decode("utf-8", "replace"))
            sys.exit(0)
    time.sleep(0.05)
sys.exit(1)
