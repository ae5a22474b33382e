#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end test of the real desktop program on a private Xvfb display, driven as a user
would: the About window, the main window after 4 s with its icon and window class, 5 typed
into the count field, Load Data, the worked example chosen in the open-file dialog, Select All
and Copy in the results area, the copied report compared with the golden report; Load Data
again with a file the program refuses (a message box, the results area unchanged); then the
window closed and exit status 0.

usage: run_e2e.py OSTREL EXAMPLE_FILE GOLDEN_REPORT

GOLDEN_REPORT holds the example's report byte for byte, CR LF line ends, with a placeholder in
the date line.

Needs Xvfb, xdotool, xclip and xprop (Debian: xvfb xdotool xclip x11-utils); on failure it
saves a screenshot with ImageMagick's import into the working folder.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source folder
from virtual_display import (  # noqa: E402
    TimedOut, VirtualDisplay, XConnection, wait_until, program_environment)

ABOUT_SIZE = (450, 350)
MAIN_CONTENT_SIZE = (700, 600)
ABOUT_TIMER_S = 4.0
MAIN_WINDOW_SLACK_S = 6.0
COUNT_FIELD = (220, 141, 50, 22)
LOAD_DATA_BUTTON = (46, 530, 125, 50)
RESULTS_AREA = (45, 187, 600, 325)


# Motif window-manager hints: flag bit for "decorations given", and the title-bar decorations.
MWM_HINTS_DECORATIONS = 0x2
MWM_TITLE_BAR_DECORATIONS = 0x8 | 0x10 | 0x20 | 0x40  # title, menu, minimize, maximize

REQUIRED_TOOLS = ("Xvfb", "xdotool", "xclip", "xprop")

# A header line where the first model should be: refused whether or not the reader looks at more
# than the start of the AIC field.
REFUSED_FILE_TEXT = "model\tAIC\r\nA1\t204\r\nA2\t202\r\nB1\t206\r\nB2\t206\r\nC1\t214\r\n"

# The file dialog's completion list may take the first Return for itself and leave the dialog
# open; then Return is pressed again, at most this often, each after this long.
RETURN_TRIES = 3
DIALOG_CLOSE_WAIT_S = 5.0

DESKTOP_ENTRY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                             "linux", "io.github.ostrel.Ostrel.desktop")


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def tool(*arguments, timeout=10, check=True):
    """Runs an X tool with a bound on its time; returns its standard output."""
    completed = subprocess.run(arguments, capture_output=True, text=True, timeout=timeout)
    if check and completed.returncode != 0:
        raise Failure(f"{' '.join(arguments)} failed ({completed.returncode}): "
                      f"{completed.stderr.strip()}")
    return completed.stdout


def log(message):
    print(message, flush=True)


class Session:
    """The program under test on its display, and the xdotool/xprop/xclip calls on it."""

    def __init__(self, display, program, scratch_dir, work_dir):
        os.environ["DISPLAY"] = display.name  # for the X tools
        self.x = XConnection(display.name)
        self.log_path = os.path.join(work_dir, "ostrel-e2e.log")
        self.log_file = open(self.log_path, "w")
        self.launched_at = time.monotonic()
        self.process = subprocess.Popen([program], cwd=scratch_dir,
                                        env=program_environment(display.name, scratch_dir),
                                        stdin=subprocess.DEVNULL, stdout=self.log_file,
                                        stderr=subprocess.STDOUT)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.x.close()
        self.log_file.close()

    def visible_windows(self):
        self.expect_running()
        output = tool("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                      check=False)
        return [int(window) for window in output.split()]

    def expect_running(self):
        status = self.process.poll()
        expect(status is None, f"the program ended early with status {status}")

    @staticmethod
    def size(window):
        values = dict(line.split("=", 1)
                      for line in tool("xdotool", "getwindowgeometry", "--shell",
                                       str(window)).split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    @staticmethod
    def property_value(window, name):
        output = tool("xprop", "-id", str(window), "-notype", name).rstrip("\n")
        prefix = f"{name} = "
        return output[len(prefix):] if output.startswith(prefix) else None

    @staticmethod
    def title(window):
        value = Session.property_value(window, "WM_NAME")
        return value.strip('"') if value is not None else None

    def describe(self, window):
        return f"window {window} \"{self.title(window)}\" {self.size(window)}"

    def click(self, window, x, y):
        tool("xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1")

    def focus(self, window):
        tool("xdotool", "windowfocus", "--sync", str(window))

    @staticmethod
    def type_text(text):
        tool("xdotool", "type", "--delay", "30", text, timeout=60)

    @staticmethod
    def key(name):
        tool("xdotool", "key", name)

    def screenshot(self, path):
        importer = "/usr/bin/import" if os.path.exists("/usr/bin/import") else "import"
        tool(importer, "-window", "root", path, timeout=30)


def centre_of(rectangle, content_top):
    left, top, width, height = rectangle
    return left + width // 2, content_top + top + height // 2


def check_about_window(session):
    windows = wait_until("the first window", 30, session.visible_windows)
    seen_at = time.monotonic() - session.launched_at
    expect(len(windows) == 1, f"expected one window at start, got {windows}")
    about = windows[0]
    log(f"first window after {seen_at:.2f} s: {session.describe(about)}")
    expect(session.size(about) == ABOUT_SIZE,
           f"the first window is {session.size(about)}, not the About window's {ABOUT_SIZE}")
    expect(session.title(about) == "", f"the About window has a title: {session.title(about)!r}")
    hints = session.property_value(about, "_MOTIF_WM_HINTS")
    expect(hints is not None, "the About window gives no Motif decoration hints")
    flags, _, decorations = (int(value, 16) for value in hints.split(", ")[:3])
    expect(flags & MWM_HINTS_DECORATIONS and not decorations & MWM_TITLE_BAR_DECORATIONS,
           f"the About window asks for a title bar or its buttons: _MOTIF_WM_HINTS = {hints}")
    return about


def wait_for_main_window(session, about):
    def main_window_alone():
        windows = session.visible_windows()
        return windows if windows and about not in windows else None

    # Bounded well above the 4 s timer, so a far longer timer fails too.
    windows = wait_until("the About window to give way to the main window",
                         ABOUT_TIMER_S + MAIN_WINDOW_SLACK_S, main_window_alone, interval=0.02)
    since_launch = time.monotonic() - session.launched_at
    expect(len(windows) == 1, f"expected only the main window, got {windows}")
    main = windows[0]
    log(f"main window {since_launch:.2f} s after launch: {session.describe(main)}")
    # The timer starts after the launch, so the main window cannot show sooner.
    expect(since_launch >= ABOUT_TIMER_S,
           f"the About window gave way after {since_launch:.2f} s, before its 4 s")
    expect(session.title(main) == "Ostrel", f"main window title {session.title(main)!r}")
    width, height = session.size(main)
    expect(width == MAIN_CONTENT_SIZE[0] and height > MAIN_CONTENT_SIZE[1],
           f"main window is {width}x{height}: expected 700 wide, 600 high plus a menu bar")
    return main, height - MAIN_CONTENT_SIZE[1]


def check_window_identity(session, main):
    """The window carries the program's icon, and its window class is the menu entry's
    StartupWMClass, by which the Linux shell matches the two."""
    with open(DESKTOP_ENTRY, encoding="utf-8") as entry:
        wm_class = next(line.split("=", 1)[1].strip() for line in entry
                        if line.startswith("StartupWMClass="))
    value = session.property_value(main, "WM_CLASS")
    expect(value is not None and value.split(", ")[-1].strip('"') == wm_class,
           f"WM_CLASS {value} does not end in the menu entry's StartupWMClass {wm_class!r}")
    expect(session.property_value(main, "_NET_WM_ICON") is not None,
           "the main window carries no icon (_NET_WM_ICON)")
    log(f"window class {value}, icon present")


def new_windows(session, main):
    return [window for window in session.visible_windows() if window != main]


def choose_in_file_dialog(session, main, path):
    dialog = wait_until("the open-file dialog", 20, lambda: new_windows(session, main))[0]
    log(f"dialog: {session.describe(dialog)}")
    session.focus(dialog)
    session.type_text(path)
    for attempt in range(1, RETURN_TRIES + 1):
        # Only while the dialog is open: a Return in the main window's count field would empty
        # the results area.
        if dialog not in session.visible_windows():
            break
        session.key("Return")
        try:
            wait_until("the open-file dialog to close", DIALOG_CLOSE_WAIT_S,
                       lambda: dialog not in session.visible_windows())
            break
        except TimedOut:
            log(f"the dialog is still open after Return {attempt} (completion list?)")
    else:
        raise Failure(f"the open-file dialog stayed open after {RETURN_TRIES} Returns")


def load_worked_example(session, main, content_top, example):
    session.focus(main)
    session.click(main, *centre_of(COUNT_FIELD, content_top))
    session.type_text("5")
    session.click(main, *centre_of(LOAD_DATA_BUTTON, content_top))
    choose_in_file_dialog(session, main, example)
    wait_for_main_window_alone(session, main, "the dialog")


def load_refused_file(session, main, content_top, refused_file):
    """Load Data again (the count field still holds 5) with a file the program refuses."""
    session.focus(main)
    session.click(main, *centre_of(LOAD_DATA_BUTTON, content_top))
    choose_in_file_dialog(session, main, refused_file)
    # X tools cannot read a Qt message box's text (the GUI tests check it); the box is told
    # apart from the dialog's completion list and other passing windows as an untitled dialog
    # of the main window.
    box = wait_until("the message box", 20, lambda: message_box_of(session, main))
    log(f"message box: {session.describe(box)}")
    session.focus(box)
    session.key("Return")
    wait_until("the message box to close", 20, lambda: box not in session.visible_windows())
    wait_for_main_window_alone(session, main, "the message")


def wait_for_main_window_alone(session, main, after):
    """A closing dialog's completion list may outlive it by a moment; anything else left open
    fails."""
    try:
        wait_until(f"only the main window after {after}", 10,
                   lambda: session.visible_windows() == [main])
    except TimedOut:
        raise Failure(f"after {after}, windows {session.visible_windows()} are open "
                      f"besides the main window {main}") from None


def set_clipboard(text):
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text.encode("utf-8"),
                   check=True, timeout=10)


def message_box_of(session, main):
    for window in new_windows(session, main):
        try:
            kind = tool("xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE")
            transient_for = tool("xprop", "-id", str(window), "WM_TRANSIENT_FOR")
            title = session.title(window)
        except Failure:
            continue  # gone meanwhile
        if ("_NET_WM_WINDOW_TYPE_DIALOG" in kind and title == "" and "#" in transient_for
                and int(transient_for.split("#")[-1].strip(), 16) == main):
            return window
    return None


def read_clipboard():
    completed = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"],
                               capture_output=True, timeout=10)
    return completed.stdout.decode("utf-8") if completed.returncode == 0 else ""


def copy_results(session, main, content_top):
    session.click(main, *centre_of(RESULTS_AREA, content_top))
    session.key("ctrl+a")
    session.key("ctrl+c")

    def clipboard_report():
        text = read_clipboard()
        return text if "Model" in text else None

    return wait_until("the report on the clipboard", 15, clipboard_report, interval=0.1)


def check_copied_report(copied, golden_report):
    expect("\r" not in copied and "\u2028" not in copied and "\u2029" not in copied,
           f"the copied text holds CR or Unicode line separators: {copied!r}")
    lines = copied.split("\n")
    # The golden report with LF for CR LF; its date line is a placeholder, so the copied date
    # line is checked for its form only.
    expected = golden_report.replace("\r\n", "\n").split("\n")
    expect(re.fullmatch(r"Date: \S.*  \S.*", lines[0]) is not None,
           f"line 1 of the copied report is {lines[0]!r}")
    for number, (got, wanted) in enumerate(zip(lines[1:], expected[1:]), 2):
        expect(got == wanted, f"line {number} of the copied report:\n  got  {got!r}\n"
                              f"  want {wanted!r}")
    expect(len(lines) == len(expected),
           f"the copied report has {len(lines)} lines, the golden report {len(expected)}:\n"
           f"{copied}")


def close_and_check_exit(session, main):
    session.x.request_close(main)
    try:
        status = session.process.wait(timeout=20)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end within 20 s of closing its main window")
    expect(status == 0, f"the program ended with status {status}, not 0")
    log("main window closed: exit status 0")


def run(program, example, golden_report, work_dir):
    screenshot = os.path.join(work_dir, "e2e-failure.png")
    if os.path.exists(screenshot):
        os.remove(screenshot)  # from an earlier failed run
    with tempfile.TemporaryDirectory(prefix="ostrel-e2e-") as scratch_dir, \
            VirtualDisplay() as display:
        log(f"Xvfb on {display.name}")
        session = Session(display, program, scratch_dir, work_dir)
        try:
            about = check_about_window(session)
            main, content_top = wait_for_main_window(session, about)
            check_window_identity(session, main)
            load_worked_example(session, main, content_top, example)
            copied = copy_results(session, main, content_top)
            check_copied_report(copied, golden_report)
            log("the copied report matches the golden report")
            refused_file = os.path.join(scratch_dir, "header-line.txt")
            with open(refused_file, "w", encoding="utf-8", newline="") as refused:
                refused.write(REFUSED_FILE_TEXT)
            load_refused_file(session, main, content_top, refused_file)
            set_clipboard("")
            expect(copy_results(session, main, content_top) == copied,
                   "the results area changed when a file was refused")
            log("the refused file left the results area as it was")
            close_and_check_exit(session, main)
        except Exception as error:
            try:
                session.screenshot(screenshot)
                log(f"screenshot of the screen: {screenshot}")
            except (Failure, OSError, subprocess.TimeoutExpired) as shot_error:
                log(f"no screenshot: {shot_error}")
            if not isinstance(error, (Failure, TimedOut, subprocess.TimeoutExpired)):
                raise
            raise Failure(f"{error}\n(program output: {session.log_path})") from None
        finally:
            session.stop()


def main(arguments):
    if len(arguments) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    missing = [name for name in REQUIRED_TOOLS if shutil.which(name) is None]
    if missing:
        print(f"FAIL: missing {', '.join(missing)} (Debian: xvfb xdotool xclip x11-utils)",
              file=sys.stderr)
        return 1
    program, example, golden_path = (os.path.abspath(argument) for argument in arguments)
    with open(golden_path, "rb") as golden:
        golden_report = golden.read().decode("utf-8")
    try:
        run(program, example, golden_report, os.getcwd())
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
