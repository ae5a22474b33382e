#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs each ostrel-report example of the README and the manual and compares its output.

An example is a fenced sh block whose first line is "$ ostrel-report ..." and whose
other lines are what the command writes. A picture the program draws is an image
right after a comment naming the command, as in

    <!-- drawn by: ostrel-report -f svg examples/worked-example.txt -->
    ![The weights](worked-example-weights.svg)

and the image file must be byte for byte what the command writes. Output shown as
Markdown of the page itself, a table say, follows a comment in the same way,

    <!-- written by: ostrel-report -f markdown examples/worked-example.txt -->

and runs up to the next empty line; output shown as a fenced block after such a
comment runs to the end of the block. The text report in a fenced block is compared
without the date and time of its first line, the blanks at the ends of its lines and
the empty lines at its end, which the page does not show.

Commands run from the top folder of the source, with the given binary in place of
"ostrel-report"; a picture's path is read from the folder of the page that shows it.

Usage: check-doc-examples.py [--update] OSTREL_REPORT PAGE...
Exits 1 and shows every example whose output differs, 0 when all agree. With
--update, pictures that differ are written anew instead.
"""
import re
import shlex
import subprocess
import sys
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parent.parent
EXAMPLE = re.compile(r"```sh\n\$ ostrel-report ([^\n]*)\n(.*?)```", re.S)
PICTURE = re.compile(r"<!-- drawn by: ostrel-report ([^\n]*?) -->\n!\[[^\]]*\]\(([^)\s]+)\)")
WRITTEN = re.compile(r"<!-- written by: ostrel-report ([^\n]*?) -->\n"
                     r"(?:```[^\n]*\n(?P<block>.*?)```\n|(?P<inline>.*?\n)\n)", re.S)
DATE_LINE = re.compile(r"\ADate: [^\n]*")


def run(binary: str, arguments: str) -> subprocess.CompletedProcess:
    return subprocess.run(shlex.quote(binary) + " " + arguments, shell=True,
                          capture_output=True, cwd=SOURCE_DIR, check=False)


def as_shown(text: str) -> str:
    """A fenced report as a page shows it: any date, no blanks at line ends or empty lines at
    the end."""
    lines = [line.rstrip() for line in DATE_LINE.sub("Date: <date>", text).split("\n")]
    return "\n".join(lines).rstrip("\n") + "\n"


def check_page(page: Path, binary: str, update: bool) -> tuple[int, int]:
    """(examples and pictures, failures) of one page."""
    text = page.read_text(encoding="utf-8")
    examples = [(arguments, expected, False) for arguments, expected in EXAMPLE.findall(text)]
    for match in WRITTEN.finditer(text):
        fenced = match.group("block") is not None
        examples.append((match.group(1), match.group("block" if fenced else "inline"), fenced))
    pictures = PICTURE.findall(text)
    if not examples:
        print(f"{page}: no ostrel-report example found")
        return 1, 1
    failures = 0
    for arguments, expected, fenced in examples:
        result = run(binary, arguments)
        # Line ends are compared as the page reads them.
        written = result.stdout.decode("utf-8").replace("\r\n", "\n").replace("\r", "\n")
        if fenced:
            written, expected = as_shown(written), as_shown(expected)
        if written != expected:
            failures += 1
            print(f"{page}: $ ostrel-report {arguments}\n--- page\n{expected}--- program\n"
                  f"{written}{result.stderr.decode('utf-8')}")
    for arguments, picture in pictures:
        result = run(binary, arguments)
        path = page.parent / picture
        if result.returncode != 0:
            failures += 1
            print(f"{page}: ostrel-report {arguments} failed: {result.stderr.decode('utf-8')}")
        elif not path.exists() or path.read_bytes() != result.stdout:
            if update:
                path.write_bytes(result.stdout)
                print(f"{path}: written anew")
            else:
                failures += 1
                print(f"{path} is not what ostrel-report {arguments} draws; run "
                      f"tools/check-doc-examples.py --update OSTREL_REPORT {page}")
    return len(examples) + len(pictures), failures


def main() -> int:
    args = sys.argv[1:]
    update = args[:1] == ["--update"]
    if update:
        args = args[1:]
    binary, pages = str(Path(args[0]).resolve()), [Path(page) for page in args[1:]]
    total = failures = 0
    for page in pages:
        checked, failed = check_page(page, binary, update)
        total, failures = total + checked, failures + failed
    print(f"{total - failures} of {total} examples and pictures agree")
    return 1 if failures or not pages else 0


if __name__ == "__main__":
    sys.exit(main())
