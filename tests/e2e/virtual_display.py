# SPDX-License-Identifier: GPL-3.0-or-later
"""A private virtual X server for driving the real desktop program, and the few Xlib calls
that xdotool and xprop do not offer (a window-manager close request, map and damage events).

Used by the end-to-end test and by the start-up benchmark. Standard library only; the X calls
go through ctypes to libX11 (and libXdamage for the benchmark).
"""

import ctypes
import os
import select
import subprocess
import time


class TimedOut(Exception):
    pass


def wait_until(description, timeout, probe, interval=0.05):
    """Polls probe() until it returns something true and returns that; raises TimedOut."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise TimedOut(f"timed out after {timeout} s waiting for {description}")
        time.sleep(interval)


class VirtualDisplay:
    """Xvfb on a free display number that it picks itself (-displayfd), so that runs side by
    side do not collide."""

    def __init__(self, width=1024, height=768, start_timeout=20):
        self.width = width
        self.height = height
        self.start_timeout = start_timeout
        self.process = None
        self.name = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                # Without -noreset, Xvfb resets when its last client disconnects, writes its
                # number again into the by then closed pipe, and dies of it.
                ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
                 "-screen", "0", f"{self.width}x{self.height}x24"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            write_end = None
            number = self._read_display_number(read_end)
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        if not number.isdigit():
            self.stop()
            raise RuntimeError("Xvfb did not start (is the Debian package xvfb installed?)")
        self.name = f":{number}"

    def _read_display_number(self, read_end):
        """Xvfb writes the number and a newline once it accepts connections."""
        deadline = time.monotonic() + self.start_timeout
        text = b""
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            ready, _, _ = select.select([read_end], [], [], max(remaining, 0))
            chunk = os.read(read_end, 32) if ready else b""
            if not chunk:
                break
            text += chunk
        return text.decode().strip()

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None


# Variables that would make Qt pick another platform, a desktop theme or a native file dialog.
_FOREIGN_DESKTOP_VARIABLES = (
    "WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_CURRENT_DESKTOP",
    "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION",
    "XAUTHORITY",
)


def program_environment(display_name, scratch_dir):
    """The environment for the program: our display, plain X11, no desktop, and its own
    settings and runtime folders so a run neither reads nor leaves the user's Qt settings."""
    environment = {key: value for key, value in os.environ.items()
                   if key not in _FOREIGN_DESKTOP_VARIABLES}
    runtime_dir = os.path.join(scratch_dir, "runtime")
    config_dir = os.path.join(scratch_dir, "config")
    os.makedirs(runtime_dir, mode=0o700, exist_ok=True)
    os.makedirs(config_dir, exist_ok=True)
    environment.update(DISPLAY=display_name, QT_QPA_PLATFORM="xcb",
                       XDG_RUNTIME_DIR=runtime_dir, XDG_CONFIG_HOME=config_dir)
    return environment


# Xlib constants and event layouts (X11/X.h, X11/Xlib.h, X11/extensions/Xdamage.h).
CREATE_NOTIFY = 16
UNMAP_NOTIFY = 18
MAP_NOTIFY = 19
CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
DAMAGE_REPORT_RAW_RECTANGLES = 0

_Window = ctypes.c_ulong


class _XAnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", _Window)]


class _XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", _Window), ("window", _Window),
                ("override_redirect", ctypes.c_int)]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", _Window),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XRectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class _XDamageNotifyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("drawable", ctypes.c_ulong),
                ("damage", ctypes.c_ulong), ("level", ctypes.c_int), ("more", ctypes.c_int),
                ("timestamp", ctypes.c_ulong), ("area", _XRectangle),
                ("geometry", _XRectangle)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xany", _XAnyEvent), ("xmap", _XMapEvent),
                ("xclient", _XClientMessageEvent), ("xdamage", _XDamageNotifyEvent),
                ("pad", ctypes.c_long * 24)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


@_ERROR_HANDLER
def _ignore_x_error(display, error):
    # A window may vanish between its event and our query; Xlib's default handler would exit.
    return 0


def _load_xlib():
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xlib.XDefaultRootWindow.restype = _Window
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_XEvent)]
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, _Window, ctypes.c_long]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XPending.argtypes = [ctypes.c_void_p]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
    xlib.XConnectionNumber.argtypes = [ctypes.c_void_p]
    xlib.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
    xlib.XGetGeometry.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_Window)] + \
        [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
    return xlib


class XConnection:
    """One Xlib connection to a display."""

    def __init__(self, display_name):
        self.xlib = _load_xlib()
        self.xlib.XSetErrorHandler(_ignore_x_error)
        self.display = self.xlib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open X display {display_name}")
        self.root = self.xlib.XDefaultRootWindow(self.display)
        self.damage_event_base = None

    def close(self):
        if self.display:
            self.xlib.XCloseDisplay(self.display)
            self.display = None

    def request_close(self, window):
        """Asks the window to close, as a window manager's close button does: a WM_PROTOCOLS
        client message carrying WM_DELETE_WINDOW, which Qt turns into a close event."""
        event = _XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = self.xlib.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = self.xlib.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        if not self.xlib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event)):
            raise RuntimeError(f"could not send WM_DELETE_WINDOW to window {window}")
        self.xlib.XFlush(self.display)

    def watch_top_level_windows(self):
        self.xlib.XSelectInput(self.display, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        self.xlib.XSync(self.display, 0)

    def watch_drawing(self):
        """Damage events for all drawing on the screen (the root's damage covers every window)."""
        damage = ctypes.CDLL("libXdamage.so.1")
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                 ctypes.POINTER(ctypes.c_int)]
        damage.XDamageCreate.restype = ctypes.c_ulong
        damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        if not damage.XDamageQueryExtension(self.display, ctypes.byref(event_base),
                                            ctypes.byref(error_base)):
            raise RuntimeError("the X server has no DAMAGE extension")
        damage.XDamageCreate(self.display, self.root, DAMAGE_REPORT_RAW_RECTANGLES)
        self.xlib.XSync(self.display, 0)
        self.damage_event_base = event_base.value

    def window_geometry(self, window):
        """(x, y, width, height) of a window, x and y relative to its parent; None if gone."""
        root = _Window()
        x, y = ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = (ctypes.c_uint() for _ in range(4))
        if not self.xlib.XGetGeometry(self.display, window, ctypes.byref(root), ctypes.byref(x),
                                      ctypes.byref(y), ctypes.byref(width), ctypes.byref(height),
                                      ctypes.byref(border), ctypes.byref(depth)):
            return None
        return x.value, y.value, width.value, height.value

    def next_event(self, timeout):
        """The next event as (monotonic ns when read, kind, window, rectangle or None), or None
        after timeout seconds. kind is "create", "map", "unmap", "damage" or "other"."""
        if not self.xlib.XPending(self.display):
            ready, _, _ = select.select([self.xlib.XConnectionNumber(self.display)], [], [],
                                        timeout)
            if not ready or not self.xlib.XPending(self.display):
                return None
        event = _XEvent()
        self.xlib.XNextEvent(self.display, ctypes.byref(event))
        read_at = time.monotonic_ns()
        if event.type == MAP_NOTIFY:
            return read_at, "map", event.xmap.window, None
        if event.type == UNMAP_NOTIFY:
            return read_at, "unmap", event.xmap.window, None
        if event.type == CREATE_NOTIFY:
            return read_at, "create", event.xmap.window, None
        if self.damage_event_base is not None and event.type == self.damage_event_base:
            area = event.xdamage.area
            return read_at, "damage", event.xdamage.drawable, (area.x, area.y, area.width,
                                                                area.height)
        return read_at, "other", event.xany.window, None
