#!/usr/bin/python3
"""A client on the accessibility bus that listens as a screen reader does.

It registers for the events a screen reader follows (children and states
changed, properties, focus, windows) and, for each event, reads what it
names: its role, its name and how many children it has, as a screen reader
asks before it speaks. The events it received go to the count file given
(rewritten every second and when it stops: a line with the events heard,
those whose object it read, and those whose object was gone when it asked,
then a line per kind of event heard with its count); the ready file is
written once its listeners are registered.

Needs the Debian packages at-spi2-core and python3-pyatspi, and runs under
the system's Python 3 (where python3-pyatspi installs).

    accessibility_client.py COUNT_FILE READY_FILE [--app NAME] [--log FILE]

With --app it only reads what the named application's events name. With
--log it writes a line for every window, dialog and alert that the events
name, as it is read: the event, the role,
the name, whether it is showing and its text (a message box's label), so
that a walk can see which boxes the bus reports as on screen.
"""

import argparse
import os
import signal

import pyatspi
from gi.repository import GLib

EVENTS = [
    "object:children-changed",
    "object:state-changed",
    "object:property-change",
    "object:text-changed",
    "object:selection-changed",
    "object:active-descendant-changed",
    "object:visible-data-changed",
    "focus:",
    "window:activate",
    "window:create",
    "window:deactivate",
    "window:destroy",
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("count_file")
    parser.add_argument("ready_file")
    parser.add_argument("--app")
    parser.add_argument("--log")
    args = parser.parse_args()
    seen = {"heard": 0, "read": 0, "gone": 0}
    kinds = {}
    log = open(args.log, "a", buffering=1) if args.log else None
    windows = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW)

    def write_count():
        with open(args.count_file + ".tmp", "w") as f:
            f.write("%d %d %d\n" % (seen["heard"], seen["read"], seen["gone"]))
            for kind, n in sorted(kinds.items(), key=lambda k: -k[1]):
                f.write("%s %d\n" % (kind, n))
        os.replace(args.count_file + ".tmp", args.count_file)
        return True

    def labels(node, depth=0):
        # The texts of the labels under a box, as a screen reader reads a
        # dialog out.
        found = []
        if depth > 4:
            return found
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is None:
                continue
            if not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            if child.getRole() == pyatspi.ROLE_LABEL and child.name:
                found.append(child.name)
            elif child.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX):
                found.append("[" + child.name + "]")
            found.extend(labels(child, depth + 1))
        return found

    def on_event(event):
        seen["heard"] += 1
        kind = ":".join(event.type.split(":")[:2])
        kinds[kind] = kinds.get(kind, 0) + 1
        source = event.source
        try:
            if args.app is not None:
                app = source.getApplication()
                if app is None or app.name != args.app:
                    return
            role = source.getRole()
            name = source.name
            source.childCount
            seen["read"] += 1
            if log is not None and role in windows:
                showing = source.getState().contains(pyatspi.STATE_SHOWING)
                text = " | ".join(labels(source)) if role != pyatspi.ROLE_FRAME else ""
                log.write("%s\t%s\t%s\tshowing=%s\t%s\n" % (event.type, source.getRoleName(), name,
                                                            showing, text))
        except Exception as e:
            if os.environ.get("KV_A11Y_CLIENT_DEBUG") and seen["gone"] < 5:
                print("unread %s: %r" % (event.type, e), flush=True)
            # The object is gone by the time it is asked about (a window
            # closed meanwhile), as a screen reader finds it.
            seen["gone"] += 1

    for kind in EVENTS:
        pyatspi.Registry.registerEventListener(on_event, kind)

    def stop(*_):
        write_count()
        pyatspi.Registry.stop()
        return False

    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, stop)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGINT, stop)
    GLib.timeout_add_seconds(1, write_count)
    write_count()
    with open(args.ready_file, "w") as f:
        f.write("ready\n")
    pyatspi.Registry.start()
    write_count()


if __name__ == "__main__":
    main()
