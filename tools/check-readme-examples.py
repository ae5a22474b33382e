#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs each ostrel-report example of the README and compares its output.

An example is a fenced sh block whose first line is "$ ostrel-report ..." and whose
other lines are what the command writes. A picture the program draws is an image
right after a comment naming the command, as in

    <!-- drawn by: ostrel-report -f svg examples/worked-example.txt -->
    ![The weights](docs/worked-example-weights.svg)

and the image file must be byte for byte what the command writes. Output shown as
Markdown of the README itself, a table say, follows a comment in the same way,

    <!-- written by: ostrel-report -f markdown examples/worked-example.txt -->

and runs up to the next empty line. Commands run from the README's folder with the
given binary in place of "ostrel-report".

Usage: check-readme-examples.py [--update] README OSTREL_REPORT
Exits 1 and shows every example whose output differs, 0 when all agree. With
--update, pictures that differ are written anew instead.
"""
import re
import shlex
import subprocess
import sys
from pathlib import Path

EXAMPLE = re.compile(r"```sh\n\$ ostrel-report ([^\n]*)\n(.*?)```", re.S)
PICTURE = re.compile(r"<!-- drawn by: ostrel-report ([^\n]*?) -->\n!\[[^\]]*\]\(([^)\s]+)\)")
INLINE = re.compile(r"<!-- written by: ostrel-report ([^\n]*?) -->\n(.*?\n)\n", re.S)


def run(binary: str, arguments: str, folder: Path) -> subprocess.CompletedProcess:
    return subprocess.run(shlex.quote(binary) + " " + arguments, shell=True,
                          capture_output=True, cwd=folder, check=False)


def main() -> int:
    args = sys.argv[1:]
    update = args[:1] == ["--update"]
    if update:
        args = args[1:]
    readme, binary = Path(args[0]), str(Path(args[1]).resolve())
    text = readme.read_text(encoding="utf-8")
    examples = EXAMPLE.findall(text) + INLINE.findall(text)
    pictures = PICTURE.findall(text)
    if not examples:
        print(f"{readme}: no ostrel-report example found")
        return 1
    failures = 0
    for arguments, expected in examples:
        result = run(binary, arguments, readme.parent)
        # Line ends are compared as the README reads them.
        written = result.stdout.decode("utf-8").replace("\r\n", "\n").replace("\r", "\n")
        if written != expected:
            failures += 1
            print(f"$ ostrel-report {arguments}\n--- README\n{expected}--- program\n"
                  f"{written}{result.stderr.decode('utf-8')}")
    for arguments, picture in pictures:
        result = run(binary, arguments, readme.parent)
        path = readme.parent / picture
        if result.returncode != 0:
            failures += 1
            print(f"ostrel-report {arguments} failed: {result.stderr.decode('utf-8')}")
        elif not path.exists() or path.read_bytes() != result.stdout:
            if update:
                path.write_bytes(result.stdout)
                print(f"{picture}: written anew")
            else:
                failures += 1
                print(f"{picture} is not what ostrel-report {arguments} draws; run "
                      f"tools/check-readme-examples.py --update README.md OSTREL_REPORT")
    print(f"{len(examples) + len(pictures) - failures} of {len(examples) + len(pictures)} "
          f"examples and pictures agree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
