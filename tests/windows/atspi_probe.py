#!/usr/bin/python3
"""Reads a program's windows through AT-SPI, as a screen reader does.

    atspi_probe.py PID dump             every object under the program's windows, one a line:
                                        depth, role, name, description, states, actions
    atspi_probe.py PID do NAME ACTION   runs the action of the first button or link called NAME

Texts are written with their line breaks as \\n, fields split by tabs. Exits 2 when the
program never shows up on the accessibility bus, 3 when the object or action is missing.
"""
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The action calls of this library version are marked deprecated in favour of newer names.
warnings.simplefilter("ignore", DeprecationWarning)

# The program registers with the bus on its own schedule; this only bounds the wait.
REGISTRATION_WAIT = 30.0


def application(pid):
    deadline = time.monotonic() + REGISTRATION_WAIT
    while True:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid and app.get_child_count():
                    return app
            except Exception:
                pass
        if time.monotonic() > deadline:
            return None
        time.sleep(0.1)


def text(value):
    return (value or "").replace("\\", "\\\\").replace("\n", "\\n").replace("\t", " ")


def states(node):
    found = []
    state_set = node.get_state_set()
    for name in ("enabled", "sensitive", "focusable", "focused", "checkable", "checked",
                 "pressed", "showing"):
        if state_set.contains(getattr(Atspi.StateType, name.upper())):
            found.append(name)
    return ",".join(found)


def actions(node):
    action = node.get_action_iface()
    if action is None:
        return ""
    return ",".join(action.get_action_name(i) for i in range(action.get_n_actions()))


def walk(node, depth, visit):
    visit(node, depth)
    # Web content lives in another process; its tree is not ours to read here.
    if node.get_role_name() in ("document web", "document frame"):
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1, visit)


def main():
    pid = int(sys.argv[1])
    app = application(pid)
    if app is None:
        print("program not on the accessibility bus", file=sys.stderr)
        return 2
    if sys.argv[2] == "dump":
        def show(node, depth):
            print("\t".join([str(depth), node.get_role_name(), text(node.get_name()),
                             text(node.get_description()), states(node), actions(node)]))
        walk(app, 0, show)
        return 0
    if sys.argv[2] == "do":
        wanted, action_name = sys.argv[3], sys.argv[4]
        found = []
        def pick(node, depth):
            role = node.get_role_name()
            if node.get_name() == wanted and ("button" in role or role == "link"):
                found.append(node)
        walk(app, 0, pick)
        for node in found:
            action = node.get_action_iface()
            if action is None:
                continue
            for i in range(action.get_n_actions()):
                if action.get_action_name(i) == action_name:
                    print("done" if action.do_action(i) else "refused")
                    return 0
        print("no %s action on %r" % (action_name, wanted), file=sys.stderr)
        return 3
    return 1


if __name__ == "__main__":
    sys.exit(main())
