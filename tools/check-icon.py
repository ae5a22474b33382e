#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the layout of Ostrel's Windows icon file.

The icon must hold, in this order, 8-bit paletted 48/32/16 px images with a
1-bit mask followed by 32-bit alpha 256/48/32/16 px images, every one stored
as an uncompressed BMP (no PNG entries: older loaders reject them).

Usage: check-icon.py [ICON]   (default: resources/icons/ostrel.ico)
Exits 1 and names every problem if the file is wrong.
"""

import pathlib
import struct
import sys

EXPECTED = [(48, 8), (32, 8), (16, 8), (256, 32), (48, 32), (32, 32), (16, 32)]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
BI_RGB = 0


def row_stride(width, bits):
    """Bytes per BMP row, padded to a 32-bit boundary."""
    return (width * bits + 31) // 32 * 4


def mask_bit(mask, stride, x, y):
    """1 where the AND mask marks pixel (x, y) as transparent."""
    return (mask[y * stride + x // 8] >> (7 - x % 8)) & 1


class Entry:
    def __init__(self, raw):
        (w, h, self.colours, self.reserved, self.planes, self.bits,
         self.size, self.offset) = struct.unpack("<BBBBHHII", raw)
        self.width = w or 256
        self.height = h or 256


def check_bitmap(number, entry, data, want_size, want_bits):
    problems = []
    if data.startswith(PNG_SIGNATURE):
        return [f"image {number}: stored as PNG, not BMP"]
    if len(data) < 40:
        return [f"image {number}: {len(data)} bytes, too short for a BMP header"]
    (header_size, width, height, planes, bits, compression, _, _, _,
     used, _) = struct.unpack("<IiiHHIIiiII", data[:40])
    if header_size != 40:
        problems.append(f"image {number}: header size {header_size}, expected 40")
    if (width, height) != (want_size, 2 * want_size):
        problems.append(f"image {number}: BMP is {width}x{height}, expected "
                        f"{want_size}x{2 * want_size} (image plus mask)")
    if planes != 1:
        problems.append(f"image {number}: {planes} planes")
    if bits != want_bits:
        problems.append(f"image {number}: BMP has {bits} bits per pixel, "
                        f"expected {want_bits}")
    if compression != BI_RGB:
        problems.append(f"image {number}: compressed BMP (type {compression})")
    if problems:
        return problems

    palette = (used or 1 << bits) if bits <= 8 else 0
    if palette > 256:
        problems.append(f"image {number}: palette of {palette} colours")
    pixels_at = 40 + 4 * palette
    pixel_stride = row_stride(want_size, bits)
    mask_at = pixels_at + pixel_stride * want_size
    mask_stride = row_stride(want_size, 1)
    end = mask_at + mask_stride * want_size
    if end != len(data) or end != entry.size:
        problems.append(f"image {number}: {len(data)} bytes (directory says "
                        f"{entry.size}), layout needs {end}")
        return problems

    mask = data[mask_at:end]
    middle = want_size // 2
    if not mask_bit(mask, mask_stride, 0, 0):
        problems.append(f"image {number}: corner is opaque in the mask")
    if mask_bit(mask, mask_stride, middle, middle):
        problems.append(f"image {number}: centre is transparent in the mask")
    if bits == 32:
        def alpha(x, y):
            return data[pixels_at + y * pixel_stride + 4 * x + 3]
        if alpha(0, 0) >= 128 or alpha(middle, middle) != 255:
            problems.append(f"image {number}: alpha channel does not match "
                            "the rounded shape")
    return problems


def check(path):
    blob = path.read_bytes()
    if len(blob) < 6:
        return [f"{path}: {len(blob)} bytes, too short for an icon"]
    reserved, kind, count = struct.unpack("<HHH", blob[:6])
    problems = []
    if reserved != 0 or kind != 1:
        problems.append(f"header reserved={reserved} type={kind}, expected 0 and 1")
    if count != len(EXPECTED):
        problems.append(f"{count} images, expected {len(EXPECTED)}")
        return problems
    if len(blob) < 6 + 16 * count:
        return problems + ["directory runs past the end of the file"]

    print(f"{path}: {count} images")
    for number, (size, bits) in enumerate(EXPECTED, start=1):
        entry = Entry(blob[6 + 16 * (number - 1):6 + 16 * number])
        data = blob[entry.offset:entry.offset + entry.size]
        storage = "PNG" if data.startswith(PNG_SIGNATURE) else "BMP"
        print(f"  {number}: {entry.width}x{entry.height} {entry.bits} bpp "
              f"colours={entry.colours} {entry.size} bytes at {entry.offset} {storage}")
        if (entry.width, entry.height) != (size, size):
            problems.append(f"image {number}: directory says "
                            f"{entry.width}x{entry.height}, expected {size}x{size}")
        if entry.bits != bits:
            problems.append(f"image {number}: directory says {entry.bits} bpp, "
                            f"expected {bits}")
        if entry.offset + entry.size > len(blob):
            problems.append(f"image {number}: data runs past the end of the file")
            continue
        problems += check_bitmap(number, entry, data, size, bits)
    return problems


def main():
    default = pathlib.Path(__file__).resolve().parent.parent / "resources/icons/ostrel.ico"
    path = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    problems = check(path)
    for problem in problems:
        print(f"FAIL {problem}", file=sys.stderr)
    if problems:
        return 1
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
