#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds in the real desktop program, read through the AT-SPI
accessibility bus on a private Xvfb display: the About window's logo by name; in the main
window the count field named by its prompt and described, the prompt marked as its label, the
results area named "Results", the title picture named, the three buttons by their captions;
the Information window's text named "Information".

usage: dbus-run-session -- python3 accessibility_checks.py OSTREL

Needs a session bus of its own (dbus-run-session, Debian package dbus), the accessibility bus
(at-spi2-core), its Python client (python3-pyatspi, for Debian's python3), Xvfb and xdotool.
Every wait is bounded.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source folder
from virtual_display import (  # noqa: E402
    TimedOut, VirtualDisplay, program_environment, wait_until)

COUNT_FIELD_NAME = "Number of Models (2-99)"
PROMPT = "Number of Models (2-99):"
INFORMATION_BUTTON = (554, 531, 100, 50)
MAIN_CONTENT_HEIGHT = 600
FIND_WITHIN_S = 20


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def nodes(root):
    """Every node under root, root first, depth first."""
    pending = [root]
    while pending:
        node = pending.pop()
        if node is None:
            continue
        yield node
        pending.extend(reversed([child for child in node]))


def program_node(pyatspi, pid):
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid:
            return application
    return None


def find(pyatspi, pid, role, name, description=None):
    """Waits for a node of `role` named `name` in the program's tree."""
    def probe():
        application = program_node(pyatspi, pid)
        if application is None:
            return None
        for node in nodes(application):
            if node.getRoleName() == role and node.name == name:
                return node
        return None

    found = wait_until(description or f"[{role}] {name!r}", FIND_WITHIN_S, probe, interval=0.1)
    print(f"found [{role}] {name!r}", flush=True)
    return found


def relation_targets(node, relation_type):
    return [relation.getTarget(index)
            for relation in node.getRelationSet() if relation.getRelationType() == relation_type
            for index in range(relation.getNTargets())]


def visible_windows(pid):
    output = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                            capture_output=True, text=True, timeout=10).stdout
    return [int(window) for window in output.split()]


def click(window, x, y):
    subprocess.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click",
                    "1"], check=True, timeout=10)


def window_height(window):
    output = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                            capture_output=True, text=True, check=True, timeout=10).stdout
    return int(dict(line.split("=", 1) for line in output.split())["HEIGHT"])


def check(pyatspi, process):
    pid = process.pid
    find(pyatspi, pid, "image", "Ostrel logo")
    about = wait_until("the About window", FIND_WITHIN_S, lambda: visible_windows(pid))[0]
    # A press gives way to the main window at once.
    click(about, 10, 10)
    main = wait_until("the main window", FIND_WITHIN_S,
                      lambda: [w for w in visible_windows(pid) if w != about])[0]

    field = find(pyatspi, pid, "text", COUNT_FIELD_NAME)
    expect("2 to 99" in field.description,
           f"the count field's description says nothing of what it takes: {field.description!r}")
    prompt = find(pyatspi, pid, "label", PROMPT)
    labelled = relation_targets(prompt, pyatspi.RELATION_LABEL_FOR)
    expect([target.name for target in labelled] == [COUNT_FIELD_NAME],
           f"the prompt labels {[target.name for target in labelled]}, not the count field")
    find(pyatspi, pid, "text", "Results")
    find(pyatspi, pid, "image", "Ostrel")
    for caption in ("Load Data", "Clear", "Information"):
        find(pyatspi, pid, "push button", caption)

    left, top, width, height = INFORMATION_BUTTON
    menu_bar = window_height(main) - MAIN_CONTENT_HEIGHT
    click(main, left + width // 2, menu_bar + top + height // 2)
    find(pyatspi, pid, "text", "Information", "the Information window's text")


def main(arguments):
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("FAIL: no session bus; run under dbus-run-session", file=sys.stderr)
        return 1
    try:
        import pyatspi
    except ImportError:
        print("FAIL: pyatspi is missing (Debian: python3-pyatspi, for /usr/bin/python3)",
              file=sys.stderr)
        return 1
    program = os.path.abspath(arguments[0])
    with tempfile.TemporaryDirectory(prefix="ostrel-a11y-") as scratch, \
            VirtualDisplay() as display:
        os.environ["DISPLAY"] = display.name  # for xdotool
        environment = program_environment(display.name, scratch)
        # Qt offers its accessibility tree only when asked; a screen reader asks through the
        # bus's IsEnabled, which nothing sets on a bare session bus.
        environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        process = subprocess.Popen([program], cwd=scratch, env=environment,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        try:
            check(pyatspi, process)
        except (Failure, TimedOut) as failure:
            print(f"FAIL: {failure}", file=sys.stderr)
            return 1
        finally:
            process.kill()
            process.wait()
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
