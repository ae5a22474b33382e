# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the header fields and the resource tree of a 64-bit Windows executable (PE32+)."""

import struct
from dataclasses import dataclass, field


class PeFormatError(Exception):
    pass


@dataclass
class ResourceData:
    """One leaf of the resource tree, with where its bytes lie in the file."""

    language: int
    offset: int
    size: int


@dataclass
class PeImage:
    data: bytes
    machine: int = 0
    major_os_version: int = 0
    minor_os_version: int = 0
    major_subsystem_version: int = 0
    minor_subsystem_version: int = 0
    subsystem: int = 0
    header_offsets: dict = field(default_factory=dict)
    # resources[type][name] is the list of that resource's languages.
    resources: dict = field(default_factory=dict)
    # File offset of each resource type's entry in the root directory.
    type_entry_offsets: dict = field(default_factory=dict)

    def payload(self, type_id, name):
        """The bytes of a resource that exists in exactly one language."""
        (leaf,) = self.resources[type_id][name]
        return self.data[leaf.offset : leaf.offset + leaf.size]


PE32_PLUS_MAGIC = 0x20B
RESOURCE_DIRECTORY_INDEX = 2
SUBDIRECTORY_FLAG = 0x80000000


def _unpack(fmt, data, offset):
    try:
        return struct.unpack_from(fmt, data, offset)
    except struct.error as error:
        raise PeFormatError(f"file too short at offset {offset:#x}") from error


def _sections(data, table_offset, count):
    sections = []
    for index in range(count):
        virtual_size, virtual_address, raw_size, raw_offset = _unpack(
            "<IIII", data, table_offset + 40 * index + 8
        )
        sections.append((virtual_address, max(virtual_size, raw_size), raw_offset))
    return sections


def _rva_to_offset(sections, rva):
    for virtual_address, size, raw_offset in sections:
        if virtual_address <= rva < virtual_address + size:
            return raw_offset + rva - virtual_address
    raise PeFormatError(f"address {rva:#x} lies in no section")


def _entry_name(data, base, raw):
    if raw & SUBDIRECTORY_FLAG:
        offset = base + (raw & ~SUBDIRECTORY_FLAG)
        (length,) = _unpack("<H", data, offset)
        return data[offset + 2 : offset + 2 + 2 * length].decode("utf-16-le")
    return raw


def _directory_entries(data, base, offset):
    named, numbered = _unpack("<HH", data, offset + 12)
    for index in range(named + numbered):
        entry_offset = offset + 16 + 8 * index
        raw_name, target = _unpack("<II", data, entry_offset)
        yield entry_offset, _entry_name(data, base, raw_name), target


def _read_resources(image, sections, base):
    data = image.data
    for type_offset, type_id, type_target in _directory_entries(data, base, base):
        if not type_target & SUBDIRECTORY_FLAG:
            raise PeFormatError(f"resource type {type_id} is not a directory")
        image.type_entry_offsets[type_id] = type_offset
        names = image.resources.setdefault(type_id, {})
        name_dir = base + (type_target & ~SUBDIRECTORY_FLAG)
        for _, name, name_target in _directory_entries(data, base, name_dir):
            language_dir = base + (name_target & ~SUBDIRECTORY_FLAG)
            leaves = names.setdefault(name, [])
            for _, language, leaf_target in _directory_entries(data, base, language_dir):
                rva, size = _unpack("<II", data, base + leaf_target)
                leaves.append(ResourceData(language, _rva_to_offset(sections, rva), size))


def read_pe_image(data):
    if data[:2] != b"MZ":
        raise PeFormatError("no MZ header")
    (pe_offset,) = _unpack("<I", data, 0x3C)
    if data[pe_offset : pe_offset + 4] != b"PE\0\0":
        raise PeFormatError("no PE signature")
    coff = pe_offset + 4
    optional = coff + 20
    image = PeImage(data)
    image.header_offsets = {
        "machine": coff,
        "major_os_version": optional + 40,
        "major_subsystem_version": optional + 48,
        "subsystem": optional + 68,
    }
    image.machine, section_count = _unpack("<HH", data, coff)
    (optional_size,) = _unpack("<H", data, coff + 16)
    (magic,) = _unpack("<H", data, optional)
    if magic != PE32_PLUS_MAGIC:
        raise PeFormatError(f"optional header magic {magic:#x} is not PE32+")
    (
        image.major_os_version,
        image.minor_os_version,
        _,
        _,
        image.major_subsystem_version,
        image.minor_subsystem_version,
    ) = _unpack("<6H", data, optional + 40)
    (image.subsystem,) = _unpack("<H", data, optional + 68)
    sections = _sections(data, optional + optional_size, section_count)
    resource_rva, resource_size = _unpack(
        "<II", data, optional + 112 + 8 * RESOURCE_DIRECTORY_INDEX
    )
    if resource_rva and resource_size:
        _read_resources(image, sections, _rva_to_offset(sections, resource_rva))
    return image
