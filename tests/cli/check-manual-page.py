#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that ostrel-report's manual page, as man sets it at 80 columns, says what --help says.

The page's options, table columns and examples with output are written from the tables that
--help shows. This sets the built page with man, as a reader sees it, and checks that groff
warns of nothing, no line is wider than 80 columns, and every entry of --help is there: each
option's names and words under OPTIONS, each column's key and meaning under the columns of the
tables, and each example's command and rows under EXAMPLES. An entry left out, a mark left in
the page or a row that is not what --help shows is a difference.

Usage: check-manual-page.py MANUAL_PAGE OSTREL_REPORT
Exits 1 and lists every difference, 0 when the page agrees with --help.
"""
import os
import re
import subprocess
import sys

HYPHEN = "\u2010"  # where roff breaks a word at a line's end


def help_entries(help_text):
    """[names, meaning] of each option and column, and [command, rows] of each example, as
    --help lays them out: names at the left and the meaning beside them at a fixed column, or
    below when the names leave no room."""
    options, columns, examples = [], [], []
    entries, indent = options, 22
    # The usage lines at the top are indented too; the options start with the first dash.
    lines = help_text.split("\n")
    first = next(i for i, line in enumerate(lines) if re.match(r"^  (-| {4}--)", line))
    for line in lines[first:]:
        if line.startswith("Columns of the tables"):
            entries, indent = columns, 24
        elif line.startswith("  $ "):
            entries = None
            examples.append([line[4:].removesuffix(" \\"), []])
        elif entries is None:
            if line.startswith("        "):
                examples[-1][0] += " " + line.strip().removesuffix(" \\")
            elif line.startswith("  "):
                examples[-1][1].append(line[2:])
        elif line.startswith(" " * indent) and entries:
            entries[-1][1] = words(entries[-1][1] + " " + line)
        elif line.startswith("  ") and line.strip():
            beside = len(line) > indent and line[indent - 1] == " "
            entries.append([line[:indent].strip() if beside else line.strip(),
                            line[indent:].strip() if beside else ""])
    return options, columns, examples


def words(text):
    return " ".join(text.split())


def section(page, heading, next_heading):
    start = page.index("\n" + heading + "\n")
    end = page.index("\n" + next_heading + "\n", start)
    return page[start:end]


def main():
    page_path, binary = sys.argv[1], sys.argv[2]
    environment = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    man = subprocess.run(["man", "--warnings", "-l", page_path], capture_output=True,
                         text=True, env=environment, check=False)
    problems = []
    if man.returncode != 0 or man.stderr:
        problems.append(f"man: exit status {man.returncode}\n{man.stderr}")
    page = man.stdout
    problems += [f"wider than 80 columns: {line!r}" for line in page.split("\n") if len(line) > 80]
    # A word broken at a line's end joins up again.
    joined = re.sub(HYPHEN + r"\n\s*", "", page)
    options, columns, examples = help_entries(
        subprocess.run([binary, "--help"], capture_output=True, text=True, check=True).stdout)
    if not options or not columns or not examples:
        problems.append("--help shows no options, columns or examples")

    # An entry is its names, then its meaning, as --help has them.
    for heading, next_heading, entries in (("OPTIONS", "OUTPUT", options),
                                           ("   Columns of the tables", "EXIT STATUS", columns)):
        text = words(section(joined, heading, next_heading))
        problems += [f"{heading.strip()} lacks {names!r}: {meaning!r}"
                     for names, meaning in entries if words(f"{names} {meaning}") not in text]
    example_text = section(joined, "EXAMPLES", "SEE ALSO")
    example_lines = [words(line) for line in example_text.split("\n")]
    for command, rows in examples:
        if words(command) not in words(example_text):
            problems.append(f"EXAMPLES lacks the command {command!r}")
        problems += [f"EXAMPLES lacks the row {row!r}" for row in rows
                     if words(row) not in example_lines]
    if problems:
        print(f"{page_path}: {len(problems)} difference(s) from --help")
        for problem in problems:
            print(f"  {problem}")
        return 1
    print(f"{page_path}: {len(options)} options, {len(columns)} columns and {len(examples)} "
          f"examples as --help shows them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
