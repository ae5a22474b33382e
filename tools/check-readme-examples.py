#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs each ostrel-report example of the README and compares its output.

An example is a fenced sh block whose first line is "$ ostrel-report ..." and whose
other lines are what the command writes; it is run from the repository's root with
the given binary in place of "ostrel-report".

Usage: check-readme-examples.py README OSTREL_REPORT
Exits 1 and shows every example whose output differs, 0 when all agree.
"""
import re
import shlex
import subprocess
import sys
from pathlib import Path

EXAMPLE = re.compile(r"```sh\n\$ ostrel-report ([^\n]*)\n(.*?)```", re.S)


def main() -> int:
    readme, binary = Path(sys.argv[1]), str(Path(sys.argv[2]).resolve())
    examples = EXAMPLE.findall(readme.read_text(encoding="utf-8"))
    if not examples:
        print(f"{readme}: no ostrel-report example found")
        return 1
    failures = 0
    for arguments, expected in examples:
        command = shlex.quote(binary) + " " + arguments
        result = subprocess.run(command, shell=True, capture_output=True, text=True,
                                cwd=readme.parent, check=False)
        if result.stdout != expected:
            failures += 1
            print(f"$ ostrel-report {arguments}\n--- README\n{expected}--- program\n"
                  f"{result.stdout}{result.stderr}")
    print(f"{len(examples) - failures} of {len(examples)} examples agree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
