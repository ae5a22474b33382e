#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds a picture, drawn at its own size, in a screenshot.

usage: find_logo.py SCREENSHOT PICTURE

Exits 0 and prints where the picture lies when nearly all of its opaque pixels appear in the
screenshot at one place; exits 1 otherwise. Pixels are read through ImageMagick (/usr/bin).
"""

import subprocess
import sys

NEEDLE_PIXELS = 32
# Colour steps a pixel may be off by, for rounding in the window system.
TOLERANCE = 3
# Share of the picture's opaque pixels that must match.
REQUIRED_SHARE = 0.99


def read_pixels(path, channels):
    """(width, height, bytes) of an image as 8-bit RGB or RGBA rows."""
    size = subprocess.run(
        ["/usr/bin/identify", "-format", "%w %h", path + "[0]"],
        check=True,
        capture_output=True,
        text=True,
    ).stdout.split()
    raw = subprocess.run(
        ["/usr/bin/convert", path + "[0]", "-depth", "8", channels + ":-"],
        check=True,
        capture_output=True,
    ).stdout
    return int(size[0]), int(size[1]), raw


def opaque(picture, width, x, y):
    return picture[4 * (y * width + x) + 3] == 255


def needle(picture, width, height):
    """A run of opaque, not all equal pixels in the middle row, as (x, y, RGB bytes)."""
    y = height // 2
    for x in range(width - NEEDLE_PIXELS):
        run = range(x, x + NEEDLE_PIXELS)
        if all(opaque(picture, width, i, y) for i in run):
            rgb = b"".join(picture[4 * (y * width + i) : 4 * (y * width + i) + 3] for i in run)
            if len(set(rgb[i : i + 3] for i in range(0, len(rgb), 3))) > 1:
                return x, y, rgb
    raise SystemExit("find_logo: the picture has no varied opaque run in its middle row")


def matching_share(screen, screen_width, picture, width, height, left, top):
    matches = total = 0
    for y in range(height):
        for x in range(width):
            if not opaque(picture, width, x, y):
                continue
            total += 1
            p = 4 * (y * width + x)
            s = 3 * ((top + y) * screen_width + left + x)
            if all(abs(picture[p + c] - screen[s + c]) <= TOLERANCE for c in range(3)):
                matches += 1
    return matches / total


def find(screen_path, picture_path):
    screen_width, screen_height, screen = read_pixels(screen_path, "rgb")
    width, height, picture = read_pixels(picture_path, "rgba")
    needle_x, needle_y, needle_rgb = needle(picture, width, height)
    best = 0.0
    at = screen.find(needle_rgb)
    while at >= 0:
        pixel = at // 3
        left = pixel % screen_width - needle_x
        top = pixel // screen_width - needle_y
        fits = at % 3 == 0 and left >= 0 and top >= 0
        fits = fits and left + width <= screen_width and top + height <= screen_height
        if fits:
            share = matching_share(screen, screen_width, picture, width, height, left, top)
            if share >= REQUIRED_SHARE:
                return left, top, share
            best = max(best, share)
        at = screen.find(needle_rgb, at + 1)
    print(
        f"find_logo: {picture_path} is not in {screen_path} (best match {best:.1%})",
        file=sys.stderr,
    )
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    found = find(sys.argv[1], sys.argv[2])
    if found is None:
        return 1
    left, top, share = found
    print(f"find_logo: {sys.argv[2]} shown at ({left}, {top}), {share:.1%} of its pixels match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
