#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the README's screenshots of the three windows on a private Xvfb display, driving the
real program as the end-to-end test does:

  docs/screenshot-about-window.png        the About window at start
  docs/screenshot-main-window.png         the main window with the worked example's report
  docs/screenshot-information-window.png  the Information window

usage: make-screenshots.py [OSTREL [OUTPUT_DIR]]
  OSTREL defaults to build/default/src/desktop/ostrel, OUTPUT_DIR to docs/.

Needs Xvfb, xdotool, xclip, xprop (Debian: xvfb xdotool xclip x11-utils) and ImageMagick's
import. Without a window manager the windows have no frames, so each picture is the window's
own area, its menu bar included.
"""

import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # no __pycache__ in the source folder
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from run_e2e import (  # noqa: E402
    Failure, Session, centre_of, check_about_window, load_worked_example, log, tool,
    wait_for_main_window)
from virtual_display import TimedOut, VirtualDisplay, wait_until  # noqa: E402

INFORMATION_BUTTON = (554, 531, 100, 50)
EXAMPLE = os.path.join(ROOT, "examples", "worked-example.txt")
WHEEL_STEPS_TO_TABLE = 8
SETTLE_S = 1.0  # for the window to finish drawing after it is mapped


def shoot(session, window, path):
    time.sleep(SETTLE_S)
    tool("import", "-window", str(window), path, timeout=30)
    log(f"{path}: {session.describe(window)}")


def main(arguments):
    program = os.path.abspath(arguments[0] if arguments else
                              os.path.join(ROOT, "build", "default", "src", "app", "ostrel"))
    output_dir = os.path.abspath(arguments[1] if len(arguments) > 1 else
                                 os.path.join(ROOT, "docs"))
    with tempfile.TemporaryDirectory(prefix="ostrel-screenshots-") as scratch_dir, \
            VirtualDisplay() as display:
        session = Session(display, program, scratch_dir, scratch_dir)
        try:
            about = check_about_window(session)
            shoot(session, about, os.path.join(output_dir, "screenshot-about-window.png"))
            main_window, content_top = wait_for_main_window(session, about)
            load_worked_example(session, main_window, content_top, EXAMPLE)
            shoot(session, main_window, os.path.join(output_dir, "screenshot-main-window.png"))
            session.click(main_window, *centre_of(INFORMATION_BUTTON, content_top))
            information = wait_until("the Information window", 20, lambda: [
                window for window in session.visible_windows() if window != main_window])[0]
            # Scrolled down to the evidence-ratio table.
            tool("xdotool", "mousemove", "--window", str(information), "275", "250", "click",
                 "--repeat", str(WHEEL_STEPS_TO_TABLE), "5")
            shoot(session, information,
                  os.path.join(output_dir, "screenshot-information-window.png"))
            session.x.request_close(main_window)
            session.process.wait(timeout=20)
        finally:
            session.stop()
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except (Failure, TimedOut, subprocess.SubprocessError) as error:
        print(f"make-screenshots: {error}", file=sys.stderr)
        sys.exit(1)
