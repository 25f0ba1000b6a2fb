#!/usr/bin/env python3
"""Reads the window's names over AT-SPI, then drives a whole Read through AT-SPI actions alone."""
import os
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
# The per-interface getters are the ones this version of the bindings has everywhere.
warnings.simplefilter("ignore", DeprecationWarning)
from gi.repository import Atspi  # noqa: E402

TITLE = "Ostrel-4.5 Programmer"
FIELDS = {
    "Port": Atspi.Role.COMBO_BOX,
    "Current baud rate": Atspi.Role.COMBO_BOX,
    "Current data format": Atspi.Role.COMBO_BOX,
    "New baud rate": Atspi.Role.COMBO_BOX,
    "New data format": Atspi.Role.COMBO_BOX,
    "Radio frequency (MHz)": Atspi.Role.COMBO_BOX,
    "Radio address": Atspi.Role.TEXT,
    "Kelvo-433": Atspi.Role.RADIO_BUTTON,
    "Kelvo-915": Atspi.Role.RADIO_BUTTON,
    "Read": Atspi.Role.PUSH_BUTTON,
    "Write": Atspi.Role.PUSH_BUTTON,
    "Exit": Atspi.Role.PUSH_BUTTON,
    "Progress": Atspi.Role.PROGRESS_BAR,
}
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def wait_for(find, what, timeout=30.0, program=None):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if program is not None and program.poll() is not None:
            raise SystemExit("FAIL the program ended (status %d) while waiting for %s"
                             % (program.returncode, what))
        try:
            found = find()
        except gi.repository.GLib.Error:
            found = None
        if found:
            return found
        time.sleep(0.25)
    raise SystemExit("FAIL timed out waiting for " + what)


def descendants(node):
    stack = [node]
    while stack:
        current = stack.pop()
        yield current
        for i in range(current.get_child_count()):
            child = current.get_child_at_index(i)
            if child is not None:
                stack.append(child)


def top_level(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is not None and window.get_name() == name:
                return window
    return None


def named(window, name, role=None):
    for node in descendants(window):
        if node.get_name() == name and (role is None or node.get_role() == role):
            return node
    return None


def text_of(node):
    """The text a field shows: its own text, or that of the line edit inside an editable combo."""
    for n in descendants(node):
        text = n.get_text_iface()
        if text is not None:
            return text.get_text(0, text.get_character_count())
    return None


def set_text(node, value):
    for n in descendants(node):
        editable = n.get_editable_text_iface()
        if editable is not None:
            return editable.set_text_contents(value)
    return False


def press(node):
    action = node.get_action_iface()
    for i in range(action.get_n_actions()):
        if action.get_action_name(i) in ("Press", "press", "click"):
            return action.do_action(i)
    return action.do_action(0)


def main():
    env = dict(os.environ, LD_PRELOAD=os.environ["OSTREL_PROGRAM_PRELOAD"])
    program = subprocess.Popen([os.environ["OSTREL_PROGRAM"]], env=env)
    try:
        Atspi.init()
        window = wait_for(lambda: top_level(TITLE), "the window in the AT-SPI registry",
                          program=program)
        wait_for(lambda: named(window, "Exit"), "the window's buttons")

        for name, role in FIELDS.items():
            node = named(window, name)
            check(node is not None and node.get_role() == role,
                  "%s is named, as a %s" % (name, role.value_nick))
        names = [n.get_name() for n in descendants(window)
                 if n.get_role() in (Atspi.Role.COMBO_BOX, Atspi.Role.TEXT)
                 and n.get_parent().get_role() != Atspi.Role.COMBO_BOX]
        check(all(names) and len(names) == len(set(names)),
              "every field has a name of its own: %s" % names)
        for name in ("Current baud rate", "New baud rate", "Current data format", "Radio address"):
            node = named(window, name)
            check(node is not None and text_of(node) != name,
                  "%s is not named by its value (%r)" % (name, text_of(node) if node else None))
        logo = named(window, "Logo")
        check(logo is not None, "the logo is named")

        port = named(window, "Port", Atspi.Role.COMBO_BOX)
        check(set_text(port, os.environ["OSTREL_PORT"]), "the port text is set")
        check(text_of(port) == os.environ["OSTREL_PORT"], "the port field shows it")
        check(press(named(window, "Read", Atspi.Role.PUSH_BUTTON)), "Read is pressed")

        def message_box():
            box = top_level("Prompt")
            return box if box is not None and named(box, "Message") is not None else None

        box = wait_for(message_box, "the message box", timeout=60.0)
        message = text_of(named(box, "Message"))
        print("message: %r" % message, flush=True)
        check(message is not None and message.startswith("Read Parameter OK !"),
              "the message says the Read succeeded")
        check(press(named(box, "OK", Atspi.Role.PUSH_BUTTON)), "OK is pressed")
        wait_for(lambda: top_level("Prompt") is None or not named(top_level("Prompt"), "OK")
                 .get_state_set().contains(Atspi.StateType.SHOWING), "the message box to close",
                 timeout=10.0)

        shown = {name: text_of(named(window, name)) for name in
                 ("Current baud rate", "Current data format", "Radio address",
                  "Radio frequency (MHz)")}
        check(shown == {"Current baud rate": "19200", "Current data format": "8N1",
                        "Radio address": "258", "Radio frequency (MHz)": "411"},
              "the fields show what was read: %s" % shown)
        check(press(named(window, "Exit", Atspi.Role.PUSH_BUTTON)), "Exit is pressed")
        program.wait(timeout=20)
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
