#!/usr/bin/python3
"""A small window of another program that drags files, as a file manager does.

    drag_source.py X Y READY_FILE URI...

Shows a 160x100 window at (X, Y) whose whole area drags the URIs as text/uri-list, writes
READY_FILE once it is on the screen, and hides when the drag ends (the target may still ask
for the data after the drop); it quits when ended, or after a minute.
"""
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

x, y, ready, uris = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4:]

window = Gtk.Window(type=Gtk.WindowType.POPUP)
window.move(x, y)
window.set_default_size(160, 100)
box = Gtk.EventBox()
box.add(Gtk.Label(label="files"))
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK,
                    [Gtk.TargetEntry.new("text/uri-list", 0, 0)], Gdk.DragAction.COPY)


def give(widget, context, data, info, time):
    data.set_uris(uris)


def shown(widget, event):
    with open(ready, "w") as f:
        f.write("ready\n")
    return False


box.connect("drag-data-get", give)
box.connect("drag-end", lambda *args: window.hide())
window.connect("map-event", shown)
window.show_all()
GLib.timeout_add_seconds(60, Gtk.main_quit)
Gtk.main()
