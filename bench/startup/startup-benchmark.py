#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up time of the desktop program to its About window, and its peak resident memory.

Starts a private Xvfb display, then launches the program RUNS times, one after another. For
each run it takes the time just before the process is spawned and listens to the X server:
  - "About mapped": the MapNotify of the 450x350 About window (the server has put it on screen);
  - "About drawn": the first DAMAGE event inside that window after it was mapped (the program
    has drawn its content into it);
  - "main mapped": the MapNotify of the main window (after the About window's 4 s timer).
One second after the main window is mapped it reads VmHWM (peak resident set so far) and VmRSS
from /proc/PID/status, then asks the main window to close as a window manager would, and takes
ru_maxrss (the same figure GNU time's %M reports) from wait4 when the process ends.

The times are those at which this script read the X events, from time.monotonic_ns(); reading
adds well under a millisecond, but on a busy machine the script itself may be scheduled late.
The first run may include a cold disk cache; every run is printed on standard error.

usage: startup-benchmark.py [--runs N] [--program PATH] [--markdown PATH]
The program defaults to build/default/src/desktop/ostrel; the markdown table goes to standard output
and to startup-benchmark.md beside the program unless --markdown names another file.
Needs Xvfb (Debian: xvfb) and libXdamage (Debian: libxdamage1); python3 standard library.
"""

import argparse
import os
import signal
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.dont_write_bytecode = True  # no __pycache__ in the source folder

from virtual_display import VirtualDisplay, XConnection, program_environment  # noqa: E402

ABOUT_SIZE = (450, 350)
MAIN_WIDTH = 700
RUN_TIMEOUT_S = 30
SETTLE_S = 1.0
ABOUT_GOAL_MS = 300
MEMORY_GOAL_MB = 80


class RunFailed(Exception):
    pass


def intersects(rectangle, geometry):
    x, y, width, height = rectangle
    left, top, window_width, window_height = geometry
    return x < left + window_width and left < x + width and y < top + window_height and \
        top < y + height


def memory_kib(pid):
    values = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, value = line.partition(":")
            if name in ("VmHWM", "VmRSS"):
                values[name] = int(value.split()[0])
    return values


def spawn(program, environment, log_path):
    actions = [(os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, log_path, os.O_WRONLY | os.O_CREAT | os.O_APPEND,
                0o644),
               (os.POSIX_SPAWN_DUP2, 1, 2)]
    return os.posix_spawn(program, [program], environment, file_actions=actions)


class StartupWatch:
    """Follows one run's windows through the X events, times in ns since the spawn."""

    def __init__(self, x, started_ns):
        self.x = x
        self.started_ns = started_ns
        self.about = None
        self.about_geometry = None
        self.about_mapped = None
        self.about_drawn = None
        self.main = None
        self.main_mapped = None

    def take(self, event):
        read_ns, kind, window, rectangle = event
        since_start = read_ns - self.started_ns
        if kind == "map":
            geometry = self.x.window_geometry(window)
            if geometry is None:
                return
            if self.about is None and geometry[2:] == ABOUT_SIZE:
                self.about, self.about_geometry, self.about_mapped = window, geometry, since_start
            elif self.main is None and geometry[2] == MAIN_WIDTH:
                self.main, self.main_mapped = window, since_start
        elif kind == "damage" and self.about_mapped is not None and self.about_drawn is None \
                and self.main is None and intersects(rectangle, self.about_geometry):
            self.about_drawn = since_start

    def follow(self, until, timeout_s):
        deadline = time.monotonic() + timeout_s
        while not until():
            event = self.x.next_event(max(deadline - time.monotonic(), 0))
            if event is None:
                raise RunFailed("timed out waiting for the program's windows")
            self.take(event)


def wait_for_exit(pid, timeout_s):
    """(wait status, resource usage) of the ended process; RunFailed if it is still running."""
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        ended, status, usage = os.wait4(pid, os.WNOHANG)
        if ended:
            return status, usage
        time.sleep(0.01)
    raise RunFailed(f"the program did not end within {timeout_s} s of closing its main window")


def drain(x):
    while x.next_event(0) is not None:
        pass


def measure_once(display, program, scratch_dir):
    x = XConnection(display.name)
    try:
        x.watch_top_level_windows()
        x.watch_drawing()
        drain(x)
        environment = program_environment(display.name, scratch_dir)
        log_path = os.path.join(scratch_dir, "ostrel.log")
        started_ns = time.monotonic_ns()
        pid = spawn(program, environment, log_path)
        try:
            watch = StartupWatch(x, started_ns)
            watch.follow(lambda: watch.main is not None, RUN_TIMEOUT_S)
            settle_until = time.monotonic() + SETTLE_S
            while time.monotonic() < settle_until:
                event = x.next_event(settle_until - time.monotonic())
                if event is not None:
                    watch.take(event)
            memory = memory_kib(pid)
            x.request_close(watch.main)
            status, usage = wait_for_exit(pid, RUN_TIMEOUT_S)
            pid = None
        finally:
            if pid is not None:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
    finally:
        x.close()
    if status != 0:
        raise RunFailed(f"the program ended with wait status {status}")
    if watch.about_drawn is None:
        raise RunFailed("no drawing was seen in the About window")
    return {
        "about_mapped_ms": watch.about_mapped / 1e6,
        "about_drawn_ms": watch.about_drawn / 1e6,
        "main_mapped_ms": watch.main_mapped / 1e6,
        "vmhwm_mib": memory["VmHWM"] / 1024,
        "vmrss_mib": memory["VmRSS"] / 1024,
        "maxrss_mib": usage.ru_maxrss / 1024,
    }


ROWS = [
    ("about_mapped_ms", "About window mapped, ms after process start", "{:.1f}"),
    ("about_drawn_ms", "About window first drawn, ms after process start", "{:.1f}"),
    ("main_mapped_ms", "Main window mapped, ms after process start", "{:.0f}"),
    ("vmhwm_mib", "Peak resident memory with the main window shown (VmHWM), MiB", "{:.1f}"),
    ("vmrss_mib", "Resident memory with the main window shown (VmRSS), MiB", "{:.1f}"),
    ("maxrss_mib", "Peak resident memory over the whole run (ru_maxrss), MiB", "{:.1f}"),
]


def markdown(results, program):
    runs = len(results)
    lines = [f"Start-up of `{os.path.relpath(program, ROOT)}` on Xvfb, {runs} runs "
             f"(median, min, max):", "",
             "| measure | median | min | max |", "| --- | ---: | ---: | ---: |"]
    for key, label, form in ROWS:
        values = [result[key] for result in results]
        cells = (form.format(value) for value in
                 (statistics.median(values), min(values), max(values)))
        lines.append(f"| {label} | " + " | ".join(cells) + " |")
    worst_about = max(result["about_mapped_ms"] for result in results)
    worst_drawn = max(result["about_drawn_ms"] for result in results)
    worst_memory_mb = max(max(result["vmhwm_mib"], result["maxrss_mib"])
                          for result in results) * 1024 * 1024 / 1e6
    lines += ["",
              f"Goal: About window on screen within {ABOUT_GOAL_MS} ms of process start: slowest "
              f"run mapped it at {worst_about:.1f} ms and drew it at {worst_drawn:.1f} ms "
              f"({'met' if worst_drawn <= ABOUT_GOAL_MS else 'not met'}).",
              f"Goal: under {MEMORY_GOAL_MB} MB resident: largest peak {worst_memory_mb:.1f} MB "
              f"({'met' if worst_memory_mb < MEMORY_GOAL_MB else 'not met'}).", ""]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "default", "src", "app",
                                                          "ostrel"))
    parser.add_argument("--markdown", help="where to write the markdown table as well "
                        "(default: startup-benchmark.md beside the program)")
    arguments = parser.parse_args()
    program = os.path.abspath(arguments.program)
    if not os.access(program, os.X_OK):
        parser.error(f"{program} is missing: build the default preset first")

    results = []
    with tempfile.TemporaryDirectory(prefix="ostrel-startup-") as scratch_dir, \
            VirtualDisplay() as display:
        for run in range(1, arguments.runs + 1):
            result = measure_once(display, program, scratch_dir)
            results.append(result)
            print(f"run {run}: " + ", ".join(f"{key} {value:.1f}" for key, value in
                                             result.items()), file=sys.stderr, flush=True)
    table = markdown(results, program)
    print(table)
    markdown_path = arguments.markdown or os.path.join(os.path.dirname(program),
                                                       "startup-benchmark.md")
    with open(markdown_path, "w") as output:
        output.write(table)
    print(f"(also written to {markdown_path})", file=sys.stderr)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RunFailed as failure:
        print(f"startup-benchmark: {failure}", file=sys.stderr)
        sys.exit(1)
