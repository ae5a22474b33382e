#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints which folders of src/ include which, and fails when they include each other in a circle.

A header of src/ is included by its folder and name ("model/ModelSet.h"), so each "#include"
names the folder it reaches into; generated headers and library headers are left out. An
include of a header of src/ that names no folder fails too, since it hides a crossing.

Usage: check-include-graph.py SRC_DIR
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = (".h", ".cpp", ".inc")


def folder_graph(src: Path) -> tuple[dict[str, set[str]], list[str]]:
    folders = {folder.name for folder in src.iterdir() if folder.is_dir()}
    headers = {f.name for f in src.glob("*/*.h")}
    graph: dict[str, set[str]] = {folder: set() for folder in folders}
    bare: list[str] = []
    for source in sorted(src.glob("*/*")):
        if source.suffix not in SOURCES:
            continue
        for name in INCLUDE.findall(source.read_text(encoding="utf-8")):
            parts = Path(name).parts
            if len(parts) == 2 and parts[0] in folders:
                if parts[0] != source.parent.name:
                    graph[source.parent.name].add(parts[0])
            elif len(parts) == 1 and name in headers:
                bare.append(f"{source.relative_to(src)}: \"{name}\" names no folder")
    return graph, bare


def find_circle(graph: dict[str, set[str]]) -> list[str]:
    state: dict[str, str] = {}
    path: list[str] = []

    def visit(folder: str) -> list[str]:
        state[folder] = "open"
        path.append(folder)
        for used in sorted(graph[folder]):
            if state.get(used) == "open":
                return path[path.index(used):] + [used]
            if used not in state:
                circle = visit(used)
                if circle:
                    return circle
        state[folder] = "done"
        path.pop()
        return []

    for folder in sorted(graph):
        if folder not in state:
            circle = visit(folder)
            if circle:
                return circle
    return []


def main() -> int:
    graph, bare = folder_graph(Path(sys.argv[1]))
    for folder in sorted(graph):
        print(f"{folder}: {', '.join(sorted(graph[folder])) or '-'}")
    for line in bare:
        print(line)
    circle = find_circle(graph)
    if circle:
        print("folders include each other in a circle: " + " -> ".join(circle))
    return 1 if circle or bare else 0


if __name__ == "__main__":
    sys.exit(main())
