#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the lines of each folder of src/ and fails when one holds more than the limit.

Usage: check-folder-sizes.py SRC_DIR [LIMIT]   (LIMIT defaults to 2000)
"""
import sys
from pathlib import Path

SOURCES = (".h", ".cpp", ".inc")


def folder_lines(src: Path) -> dict[str, int]:
    return {
        folder.name: sum(
            len(f.read_text(encoding="utf-8").splitlines())
            for f in folder.iterdir()
            if f.suffix in SOURCES
        )
        for folder in sorted(src.iterdir())
        if folder.is_dir()
    }


def main() -> int:
    limit = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    over = []
    for folder, lines in folder_lines(Path(sys.argv[1])).items():
        print(f"{folder}: {lines}")
        if lines > limit:
            over.append(f"{folder} holds {lines} lines, more than {limit}")
    for line in over:
        print(line)
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
