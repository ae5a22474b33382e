#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints which folders of src/ include which, and fails when they include each other in a circle.

A header is included by its bare name, so each "#include" is traced to the folder that holds
that file; generated headers and library headers are left out.

Usage: check-include-graph.py SRC_DIR
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_graph(src: Path) -> dict[str, set[str]]:
    home = {f.name: f.parent.name for f in src.glob("*/*") if f.is_file()}
    graph: dict[str, set[str]] = {folder.name: set() for folder in src.iterdir() if folder.is_dir()}
    for source in src.glob("*/*"):
        if source.suffix not in (".h", ".cpp", ".inc"):
            continue
        for name in INCLUDE.findall(source.read_text(encoding="utf-8")):
            used = home.get(Path(name).name)
            if used is not None and used != source.parent.name:
                graph[source.parent.name].add(used)
    return graph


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
    graph = folder_graph(Path(sys.argv[1]))
    for folder in sorted(graph):
        print(f"{folder}: {', '.join(sorted(graph[folder])) or '-'}")
    circle = find_circle(graph)
    if circle:
        print("folders include each other in a circle: " + " -> ".join(circle))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
