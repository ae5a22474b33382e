#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How the desktop program starts and stops as a process: without a display it says so on
stderr and exits 1; SIGTERM and SIGINT end it with status 0; Qt's own command-line options
change nothing.

usage: process_checks.py OSTREL

Each case runs the program with its own environment; the running cases use Qt's offscreen
platform, so no X server is needed. Every wait is bounded.
"""

import os
import signal
import subprocess
import sys
import time

UP_FOR_S = 1.5  # long enough for the About window and the signal handlers to be in place
END_WITHIN_S = 20
NO_DISPLAY_MESSAGE = "no display could be opened"

# Variables that would give the program a display or pick a platform for it.
DISPLAY_VARIABLES = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")

# name, extra environment, arguments, signal sent once the program is up (None: none), status,
# text expected on stderr.
CASES = [
    ("no display at all", {}, [], None, 1, NO_DISPLAY_MESSAGE),
    ("an X display nobody serves", {"DISPLAY": ":97", "QT_QPA_PLATFORM": "xcb"}, [], None, 1,
     NO_DISPLAY_MESSAGE),
    ("SIGTERM", {"QT_QPA_PLATFORM": "offscreen"}, [], signal.SIGTERM, 0, ""),
    ("SIGINT", {"QT_QPA_PLATFORM": "offscreen"}, [], signal.SIGINT, 0, ""),
    # Read, "-platform xcb" would fail for want of a display.
    ("Qt's options ignored", {"QT_QPA_PLATFORM": "offscreen"},
     ["-platform", "xcb", "-style", "windows", "-reverse", "-stylesheet", "/nonexistent.qss",
      "-qwindowtitle", "other"], signal.SIGTERM, 0, ""),
]


def environment(extra):
    env = {key: value for key, value in os.environ.items() if key not in DISPLAY_VARIABLES}
    env.update(extra)
    return env


def run_case(program, extra, arguments, signal_number):
    process = subprocess.Popen([program, *arguments], env=environment(extra),
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    try:
        if signal_number is not None:
            deadline = time.monotonic() + UP_FOR_S
            while process.poll() is None and time.monotonic() < deadline:
                time.sleep(0.05)
            if process.poll() is None:
                process.send_signal(signal_number)
        _, errors = process.communicate(timeout=END_WITHIN_S)
        return process.returncode, errors
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        return None, f"still running {END_WITHIN_S} s later"


def main(arguments):
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    program = os.path.abspath(arguments[0])
    failures = 0
    for name, extra, program_arguments, signal_number, status, message in CASES:
        got_status, errors = run_case(program, extra, program_arguments, signal_number)
        passed = got_status == status and message in errors
        failures += not passed
        print(f"{'PASS' if passed else 'FAIL'}: {name}: status {got_status} (want {status})")
        if not passed:
            print(f"  stderr: {errors.strip()!r}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
