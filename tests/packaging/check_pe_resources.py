#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the header and the resources of a Windows build of Ostrel.

usage: check_pe_resources.py EXE --version-header OstrelVersion.h [--ico ostrel.ico]
                             [--subsystem gui|console]

Reads the executable's resource tree and compares every item of the manifest, the version
resource and the icon group with what Ostrel.exe must carry. Prints each mismatch and exits 1
if there is any.
"""

import argparse
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from pe_image import PeFormatError, read_pe_image

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24
ICON_GROUP_ID = 102

MACHINE_AMD64 = 0x8664
SUBSYSTEMS = {"gui": 2, "console": 3}

VERSION = (2, 1, 0, 0)
VS_FIXEDFILEINFO_SIGNATURE = 0xFEEF04BD
VOS__WINDOWS32 = 4
VFT_APP = 1
STRING_TABLE = "040904B0"
TRANSLATION = (0x0409, 0x04B0)

# Sizes and bits per pixel of the icon group's images, in the group's order.
ICON_IMAGES = [(48, 8), (32, 8), (16, 8), (256, 32), (48, 32), (32, 32), (16, 32)]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
BITMAPINFOHEADER_SIZE = 40
BI_RGB = 0

ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"

SUPPORTED_OS_IDS = [
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10
]
ASSEMBLY_IDENTITY = {
    "version": "2.1.0.0",
    "processorArchitecture": "*",
    "name": "Ostrel.exe",
    "type": "win32",
}
COMMON_CONTROLS = {
    "type": "win32",
    "name": "Microsoft.Windows.Common-Controls",
    "version": "6.0.0.0",
    "processorArchitecture": "*",
    "publicKeyToken": "6595b64144ccf1df",
    "language": "*",
}
EXECUTION_LEVEL = {"level": "asInvoker", "uiAccess": "False"}


def expected_strings(maker, notice):
    return [
        ("CompanyName", maker),
        ("LegalCopyright", maker),
        ("FileVersion", "2.1.0.0"),
        ("FileDescription", "Ostrel"),
        ("ProductVersion", "2.1"),
        ("ProductName", "Ostrel"),
        ("OriginalFilename", "Ostrel.exe"),
        ("InternalName", "Ostrel"),
        ("LongVersion", notice),
        ("PackageInfo", "Ostrel"),
        ("Release", "Final"),
    ]


def difference(actual, expected):
    """What differs, naming the first differing item of two lists."""
    if isinstance(actual, list) and isinstance(expected, list):
        for index, (found, wanted) in enumerate(zip(actual, expected)):
            if found != wanted:
                return f"item {index + 1} is {found!r}, expected {wanted!r}"
        return f"{len(actual)} items {actual!r}, expected {len(expected)} items {expected!r}"
    return f"found {actual!r}, expected {expected!r}"


class Findings:
    """Collects mismatches instead of stopping at the first, so one run shows them all."""

    def __init__(self):
        self.failures = []
        self.checked = 0

    def expect(self, what, actual, expected):
        self.checked += 1
        if actual != expected:
            self.failures.append(f"{what}: {difference(actual, expected)}")
        return actual == expected

    def fail(self, message):
        self.checked += 1
        self.failures.append(message)


# --- PE header -------------------------------------------------------------------------------


def check_header(image, findings, subsystem):
    findings.expect("machine", hex(image.machine), hex(MACHINE_AMD64))
    findings.expect(
        "operating-system version",
        (image.major_os_version, image.minor_os_version),
        (6, 0),
    )
    findings.expect(
        "subsystem version",
        (image.major_subsystem_version, image.minor_subsystem_version),
        (6, 0),
    )
    if subsystem is not None:
        findings.expect("subsystem", image.subsystem, SUBSYSTEMS[subsystem])


def name_order(name):
    """Numbered resources before named ones, as in the resource directory."""
    return (isinstance(name, str), name)


def check_resource_names(image, findings):
    findings.expect(
        "resource types",
        sorted(image.resources, key=name_order),
        [RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST],
    )
    expected_names = {
        RT_MANIFEST: [1],
        RT_VERSION: [1],
        RT_GROUP_ICON: [ICON_GROUP_ID],
        RT_ICON: list(range(1, len(ICON_IMAGES) + 1)),
    }
    for type_id, names in expected_names.items():
        found = image.resources.get(type_id, {})
        findings.expect(f"names of resource type {type_id}", sorted(found, key=name_order), names)
        for name, leaves in found.items():
            findings.expect(f"languages of resource {type_id}/{name}", len(leaves), 1)


def single_payload(image, type_id, name, findings):
    leaves = image.resources.get(type_id, {}).get(name, [])
    if len(leaves) != 1:
        findings.fail(f"resource {type_id}/{name}: {len(leaves)} copies, expected 1")
        return None
    return image.payload(type_id, name)


# --- Manifest ----------------------------------------------------------------------------------


def element_texts(root, path):
    return [(element.text or "").strip() for element in root.findall(path)]


def element_attributes(root, path):
    return [dict(element.attrib) for element in root.findall(path)]


def check_manifest(image, findings):
    payload = single_payload(image, RT_MANIFEST, 1, findings)
    if payload is None:
        return
    try:
        text = payload.decode("utf-8")
    except UnicodeDecodeError as error:
        findings.fail(f"manifest is not UTF-8: {error}")
        return
    findings.expect(
        "manifest declaration names UTF-8",
        bool(re.match(r'<\?xml[^>]*encoding="UTF-8"', text)),
        True,
    )
    try:
        root = ElementTree.fromstring(payload)
    except ElementTree.ParseError as error:
        findings.fail(f"manifest is not well-formed XML: {error}")
        return
    findings.expect("manifest root", root.tag, ASM_V1 + "assembly")
    findings.expect(
        "assemblyIdentity",
        element_attributes(root, ASM_V1 + "assemblyIdentity"),
        [ASSEMBLY_IDENTITY],
    )
    supported_os = (
        f"{COMPATIBILITY}compatibility/{COMPATIBILITY}application/{COMPATIBILITY}supportedOS"
    )
    findings.expect(
        "supportedOS Ids in order",
        [element.get("Id") for element in root.findall(supported_os)],
        SUPPORTED_OS_IDS,
    )
    findings.expect(
        "requestedExecutionLevel",
        element_attributes(
            root,
            f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
            f"{ASM_V3}requestedExecutionLevel",
        ),
        [EXECUTION_LEVEL],
    )
    findings.expect(
        "dependency",
        element_attributes(
            root, f"{ASM_V1}dependency/{ASM_V1}dependentAssembly/{ASM_V1}assemblyIdentity"
        ),
        [COMMON_CONTROLS],
    )
    settings = f"{ASM_V3}application/{ASM_V3}windowsSettings/"
    findings.expect(
        "dpiAware", element_texts(root, settings + SETTINGS_2005 + "dpiAware"), ["True/pm"]
    )
    findings.expect(
        "dpiAwareness",
        element_texts(root, settings + SETTINGS_2016 + "dpiAwareness"),
        ["permonitorv2,permonitor"],
    )


# --- Version resource ----------------------------------------------------------------------------


def align4(offset):
    return (offset + 3) & ~3


def read_version_node(data, offset):
    """One VS_VERSIONINFO-style node: (key, value bytes, is text, children, end offset)."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    if length < 6 or end > len(data):
        raise ValueError(f"node at {offset:#x} has length {length}")
    key_end = offset + 6
    while data[key_end : key_end + 2] != b"\0\0":
        key_end += 2
        if key_end >= end:
            raise ValueError(f"node at {offset:#x} has an unterminated key")
    key = data[offset + 6 : key_end].decode("utf-16-le")
    value_start = align4(key_end + 2)
    value_bytes = value_length * 2 if value_type == 1 else value_length
    value = data[value_start : value_start + value_bytes]
    children = []
    child = align4(value_start + value_bytes)
    while child < end:
        node = read_version_node(data, child)
        children.append(node)
        child = align4(node[4])
    return key, value, value_type == 1, children, end


def text_value(value):
    """A string value, less the one terminating NUL that resource compilers write."""
    text = value.decode("utf-16-le")
    return text[:-1] if text.endswith("\0") else text


def version_numbers(most, least):
    return (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)


def check_fixed_info(value, findings):
    if len(value) != 52:
        findings.fail(f"VS_FIXEDFILEINFO is {len(value)} bytes, expected 52")
        return
    fields = struct.unpack("<13I", value)
    findings.expect("fixed-info signature", hex(fields[0]), hex(VS_FIXEDFILEINFO_SIGNATURE))
    findings.expect("file version", version_numbers(fields[2], fields[3]), VERSION)
    findings.expect("product version", version_numbers(fields[4], fields[5]), VERSION)
    findings.expect("file flags mask", fields[6], 0)
    findings.expect("file flags", fields[7], 0)
    findings.expect("file OS", fields[8], VOS__WINDOWS32)
    findings.expect("file type", fields[9], VFT_APP)
    findings.expect("file subtype", fields[10], 0)
    findings.expect("file date", (fields[11], fields[12]), (0, 0))


def check_version(image, findings, strings):
    payload = single_payload(image, RT_VERSION, 1, findings)
    if payload is None:
        return
    try:
        key, value, _, children, _ = read_version_node(payload, 0)
    except (ValueError, struct.error, UnicodeDecodeError) as error:
        findings.fail(f"version resource is malformed: {error}")
        return
    findings.expect("version resource key", key, "VS_VERSION_INFO")
    check_fixed_info(value, findings)
    blocks = {child[0]: child for child in children}
    findings.expect(
        "version blocks", [child[0] for child in children], ["StringFileInfo", "VarFileInfo"]
    )
    if "StringFileInfo" in blocks:
        tables = blocks["StringFileInfo"][3]
        findings.expect("string tables", [table[0].upper() for table in tables], [STRING_TABLE])
        if tables:
            findings.expect(
                "string table entries in order",
                [(entry[0], text_value(entry[1])) for entry in tables[0][3]],
                strings,
            )
    if "VarFileInfo" in blocks:
        variables = blocks["VarFileInfo"][3]
        findings.expect(
            "VarFileInfo entries", [variable[0] for variable in variables], ["Translation"]
        )
        if variables:
            findings.expect(
                "translation",
                variables[0][1],
                struct.pack("<HH", *TRANSLATION),
            )


# --- Icon group ---------------------------------------------------------------------------------


def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def check_bitmap(what, payload, size, bits, findings):
    """An icon image must be a BITMAPINFOHEADER, colour bitmap and 1-bit mask, never PNG."""
    if payload.startswith(PNG_SIGNATURE):
        findings.fail(f"{what}: stored as PNG, expected an uncompressed bitmap")
        return
    if len(payload) < BITMAPINFOHEADER_SIZE:
        findings.fail(f"{what}: only {len(payload)} bytes")
        return
    header_size, width, height, planes, bit_count, compression = struct.unpack_from(
        "<IiiHHI", payload
    )
    (colours_used,) = struct.unpack_from("<I", payload, 32)
    findings.expect(f"{what}: header size", header_size, BITMAPINFOHEADER_SIZE)
    findings.expect(
        f"{what}: width and height (colour and mask)", (width, height), (size, 2 * size)
    )
    findings.expect(f"{what}: planes", planes, 1)
    findings.expect(f"{what}: bits per pixel", bit_count, bits)
    findings.expect(f"{what}: compression", compression, BI_RGB)
    palette = (colours_used or 1 << bit_count) if bit_count <= 8 else colours_used
    findings.expect(f"{what}: palette colours", palette, 256 if bits == 8 else 0)
    colour_start = BITMAPINFOHEADER_SIZE + 4 * palette
    mask_start = colour_start + row_bytes(size, bit_count) * size
    findings.expect(
        f"{what}: bytes (header, palette, colour bitmap, 1-bit mask)",
        len(payload),
        mask_start + row_bytes(size, 1) * size,
    )
    if bits == 32:
        alpha = set(payload[colour_start + 3 : mask_start : 4])
        # Without an alpha channel every pixel would carry the same alpha byte.
        findings.expect(f"{what}: alpha channel in use", len(alpha) > 1, True)
    else:
        mask = payload[mask_start:]
        findings.expect(f"{what}: mask marks some pixels transparent", any(mask), True)


def ico_images(ico):
    """The images of a .ico file, in its order."""
    _, _, count = struct.unpack_from("<HHH", ico)
    images = []
    for index in range(count):
        size, offset = struct.unpack_from("<II", ico, 6 + 16 * index + 8)
        images.append(ico[offset : offset + size])
    return images


def check_icons(image, findings, ico):
    group = single_payload(image, RT_GROUP_ICON, ICON_GROUP_ID, findings)
    if group is None:
        return
    reserved, kind, count = struct.unpack_from("<HHH", group)
    findings.expect("icon group header (reserved, type)", (reserved, kind), (0, 1))
    if not findings.expect("icon group image count", count, len(ICON_IMAGES)):
        return
    source_images = ico_images(ico) if ico is not None else None
    for index, (size, bits) in enumerate(ICON_IMAGES):
        width, height, _, _, planes, bit_count, byte_count, icon_id = struct.unpack_from(
            "<BBBBHHIH", group, 6 + 14 * index
        )
        what = f"icon group entry {index + 1}"
        findings.expect(f"{what}: size", (width or 256, height or 256), (size, size))
        findings.expect(f"{what}: bits per pixel", bit_count, bits)
        findings.expect(f"{what}: planes", planes, 1)
        findings.expect(f"{what}: icon id", icon_id, index + 1)
        payload = single_payload(image, RT_ICON, icon_id, findings)
        if payload is None:
            continue
        findings.expect(f"{what}: byte count", byte_count, len(payload))
        check_bitmap(f"icon {icon_id}", payload, size, bits, findings)
        if source_images is not None:
            findings.expect(
                f"icon {icon_id} matches image {index + 1} of the .ico",
                payload == source_images[index],
                True,
            )


# --- Entry points ---------------------------------------------------------------------------------


def check_executable(data, maker, notice, ico=None, subsystem=None):
    """Returns the Findings of every check on the executable's bytes."""
    findings = Findings()
    try:
        image = read_pe_image(data)
    except PeFormatError as error:
        findings.fail(f"not a PE32+ executable: {error}")
        return findings
    check_header(image, findings, subsystem)
    check_resource_names(image, findings)
    check_manifest(image, findings)
    check_version(image, findings, expected_strings(maker, notice))
    check_icons(image, findings, ico)
    return findings


def version_header_texts(path):
    """The maker and the copyright notice, as the program itself gets them."""
    text = Path(path).read_text(encoding="utf-8")
    values = {}
    for name in ("kMakerName", "kCopyrightNotice"):
        match = re.search(name + r'\s*=\s*"((?:[^"\\]|\\.)*)"', text)
        if not match:
            raise SystemExit(f"{path}: no {name}")
        values[name] = match.group(1)
    return values["kMakerName"], values["kCopyrightNotice"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("executable")
    parser.add_argument("--version-header", required=True)
    parser.add_argument("--ico")
    parser.add_argument("--subsystem", choices=sorted(SUBSYSTEMS))
    args = parser.parse_args()
    maker, notice = version_header_texts(args.version_header)
    ico = Path(args.ico).read_bytes() if args.ico else None
    findings = check_executable(
        Path(args.executable).read_bytes(), maker, notice, ico, args.subsystem
    )
    for failure in findings.failures:
        print(f"FAIL {args.executable}: {failure}", file=sys.stderr)
    if findings.failures:
        print(f"{len(findings.failures)} of {findings.checked} checks failed", file=sys.stderr)
        return 1
    print(f"{args.executable}: all {findings.checked} resource and header checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
