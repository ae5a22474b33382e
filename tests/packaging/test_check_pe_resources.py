#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Shows that check_pe_resources catches faults: each case damages one item of a good build.

usage: test_check_pe_resources.py EXE VERSION_HEADER ICO
EXE is a cross-built executable carrying Ostrel's resources, with the console subsystem.
"""

import struct
import sys
import unittest

from check_pe_resources import (
    RT_GROUP_ICON,
    RT_ICON,
    RT_MANIFEST,
    RT_VERSION,
    check_executable,
    version_header_texts,
)
from pe_image import read_pe_image

GOOD = {}


def utf16(text):
    return text.encode("utf-16-le")


def replace_in_resource(type_id, name, old, new, count=1):
    """Returns a damage function that swaps bytes inside one resource, keeping its length."""
    assert len(old) == len(new)

    def damage(data, image):
        (leaf,) = image.resources[type_id][name]
        start, end = leaf.offset, leaf.offset + leaf.size
        for _ in range(count):
            at = data.find(old, start, end)
            assert at >= 0, f"{old!r} not in resource {type_id}/{name}"
            data[at : at + len(old)] = new
            start = at + len(new)

    return damage


def swap_in_resource(type_id, name, first, second):
    """Swaps two byte strings of the same length inside one resource."""

    def damage(data, image):
        (leaf,) = image.resources[type_id][name]
        start, end = leaf.offset, leaf.offset + leaf.size
        a, b = data.find(first, start, end), data.find(second, start, end)
        assert a >= 0 and b >= 0 and len(first) == len(second)
        data[a : a + len(first)] = second
        data[b : b + len(second)] = first

    return damage


def set_word(where, value, fmt="<H"):
    """Overwrites a number at an offset given by where(image)."""

    def damage(data, image):
        struct.pack_into(fmt, data, where(image), value)

    return damage


def resource_start(type_id, name, plus=0):
    return lambda image: image.resources[type_id][name][0].offset + plus


def fixed_info(plus):
    def where(image):
        (leaf,) = image.resources[RT_VERSION][1]
        data = image.data[leaf.offset : leaf.offset + leaf.size]
        return leaf.offset + data.index(struct.pack("<I", 0xFEEF04BD)) + plus

    return where


def group_entry(index, plus):
    return resource_start(RT_GROUP_ICON, 102, 6 + 14 * index + plus)


# (what is damaged, damage, words that the failure report must contain)
CASES = [
    (
        "Windows 7 and 8 swapped",
        swap_in_resource(RT_MANIFEST, 1, b"35138b9a", b"4a2f28e3"),
        "supportedOS",
    ),
    (
        "elevation level",
        # The element's closing and the next line's indent make room for the longer level.
        replace_in_resource(
            RT_MANIFEST,
            1,
            b'level="asInvoker" uiAccess="False"/>\n      ',
            b'level="highestAvailable" uiAccess="False"/>',
        ),
        "requestedExecutionLevel",
    ),
    (
        "uiAccess",
        replace_in_resource(RT_MANIFEST, 1, b'uiAccess="False"', b'uiAccess="True" '),
        "requestedExecutionLevel",
    ),
    (
        "public key token",
        replace_in_resource(RT_MANIFEST, 1, b"6595b64144ccf1df", b"6595b64144ccf1dx"),
        "dependency",
    ),
    ("dpiAware", replace_in_resource(RT_MANIFEST, 1, b">True/pm<", b">True   <"), "dpiAware"),
    (
        "dpiAwareness",
        replace_in_resource(RT_MANIFEST, 1, b"permonitorv2,", b"permonitorv1,"),
        "dpiAwareness",
    ),
    (
        "assembly version",
        replace_in_resource(RT_MANIFEST, 1, b'version="2.1.0.0"', b'version="2.1.0.1"'),
        "assemblyIdentity",
    ),
    (
        "assembly name",
        replace_in_resource(RT_MANIFEST, 1, b'"Ostrel.exe"', b'"ostrel.exe"'),
        "assemblyIdentity",
    ),
    (
        "manifest XML",
        replace_in_resource(RT_MANIFEST, 1, b"</assembly>", b"</assembla>"),
        "well-formed",
    ),
    ("file version", set_word(fixed_info(12), 0x00010000, "<I"), "file version"),
    ("product version", set_word(fixed_info(16), 0x00020002, "<I"), "product version"),
    ("file flags", set_word(fixed_info(28), 1, "<I"), "file flags"),
    ("file OS", set_word(fixed_info(32), 0x40004, "<I"), "file OS"),
    ("file type", set_word(fixed_info(36), 2, "<I"), "file type"),
    (
        "release value",
        replace_in_resource(RT_VERSION, 1, utf16("Final"), utf16("Finel")),
        "string table entries",
    ),
    (
        "string order",
        swap_in_resource(RT_VERSION, 1, utf16("CompanyName"), utf16("PackageInfo")),
        "string table entries",
    ),
    (
        "copyright sign",
        replace_in_resource(RT_VERSION, 1, utf16("\u00a9"), utf16("c")),
        "LongVersion",
    ),
    (
        "string table language",
        replace_in_resource(RT_VERSION, 1, utf16("040904B0"), utf16("040704B0")),
        "string tables",
    ),
    (
        "translation",
        replace_in_resource(
            RT_VERSION,
            1,
            utf16("Translation\0") + b"\0\0" + struct.pack("<HH", 0x0409, 0x04B0),
            utf16("Translation\0") + b"\0\0" + struct.pack("<HH", 0x0409, 0x04E4),
        ),
        "translation",
    ),
    ("icon id", set_word(group_entry(0, 12), 8), "icon id"),
    ("icon entry depth", set_word(group_entry(3, 6), 24), "icon group entry 4: bits per pixel"),
    ("icon entry size", set_word(group_entry(1, 0), 0x1818), "icon group entry 2: size"),
    (
        "PNG icon image",
        replace_in_resource(RT_ICON, 4, struct.pack("<Ii", 40, 256), b"\x89PNG\r\n\x1a\n"),
        "PNG",
    ),
    (
        "icon image compression",
        set_word(resource_start(RT_ICON, 7, 16), 3, "<I"),
        "icon 7: compression",
    ),
    (
        "icon image mask",
        set_word(resource_start(RT_ICON, 2, 8), 32, "<i"),
        "icon 2: width and height",
    ),
    ("machine", set_word(lambda image: image.header_offsets["machine"], 0x14C), "machine"),
    (
        "OS version",
        set_word(lambda image: image.header_offsets["major_os_version"], 4),
        "operating-system version",
    ),
    (
        "subsystem version",
        set_word(lambda image: image.header_offsets["major_subsystem_version"], 5),
        "subsystem version",
    ),
    (
        "subsystem",
        set_word(lambda image: image.header_offsets["subsystem"], 2),
        "subsystem: found 2",
    ),
    (
        "manifest missing",
        set_word(lambda image: image.type_entry_offsets[RT_MANIFEST], 25, "<I"),
        "resource types",
    ),
]


def run_checker(data):
    return check_executable(bytes(data), GOOD["maker"], GOOD["notice"], GOOD["ico"], "console")


class CheckerCatchesFaults(unittest.TestCase):
    def test_good_build_passes(self):
        findings = run_checker(GOOD["exe"])
        self.assertEqual(findings.failures, [])
        self.assertGreater(findings.checked, 100)

    def test_each_fault_is_reported(self):
        image = read_pe_image(GOOD["exe"])
        for what, damage, words in CASES:
            with self.subTest(fault=what):
                data = bytearray(GOOD["exe"])
                damage(data, image)
                self.assertNotEqual(bytes(data), GOOD["exe"])
                failures = run_checker(data).failures
                self.assertTrue(
                    any(words in failure for failure in failures),
                    f"no failure mentions {words!r}; got {failures}",
                )


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    exe, header, ico = sys.argv[1:]
    with open(exe, "rb") as file:
        GOOD["exe"] = file.read()
    with open(ico, "rb") as file:
        GOOD["ico"] = file.read()
    GOOD["maker"], GOOD["notice"] = version_header_texts(header)
    unittest.main(argv=sys.argv[:1], verbosity=2)
