#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the layout and the numbers of the Information-window help text.

The program shows the file line by line, so the line numbers, separators and
special characters below are what the window depends on.

Usage: check-help-text.py [HELP_TEXT [GOLDEN_REPORT]]
  (defaults: resources/help/ostrel-help.txt, examples/worked-example.report.txt)
The help text's results example shows the rows of the worked example's report, which
GOLDEN_REPORT holds byte for byte.
Exits 1 and lists every problem found, 0 when the file is correct.
"""
import math
import re
import sys
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parent.parent
DEFAULT_PATH = SOURCE_DIR / "resources/help/ostrel-help.txt"
DEFAULT_GOLDEN_REPORT = SOURCE_DIR / "examples/worked-example.report.txt"
GOLDEN_FIRST_MODEL_LINE = 7  # date, file, blank, rule, heading, rule, then the models

LINE_COUNT = 105
DELTA, EN_DASH, BULLET = "\u2206", "\u2013", "\u2022"
ALLOWED_NON_ASCII = {DELTA, EN_DASH, BULLET}

RULE_LENGTHS = {12: 24, 14: 24, 26: 25, 51: 47, 53: 47, 59: 47, 100: 80}
EN_DASH_TOTAL = 294
BULLET_LINE, BULLET_TOTAL = 74, 62
TAB_TOTAL = 64
TAB_LINES = {13: 1, 52: 6, **{n: 2 for n in range(15, 26)}, **{n: 1 for n in range(44, 49)},
             **{n: 6 for n in range(54, 59)}}
BLANK_LINES = ({2, 4, 6, 8, 10, 28, 30, 32, 34, 36, 37, 40, 43, 49, 60, 62, 69, 72, 98, 99, 102, 104}
               | set(range(76, 97, 2)))
REFERENCE_LINES = list(range(75, 98, 2))
FIXED_LINES = {1: "Ostrel", 38: "Input", 42: "Number of models = 5", 50: "Results:",
               52: f"Model\tAIC\t\t{DELTA}AIC\tweight\t\tER", 63: "Computing the AIC values",
               70: "Cautions",
               74: " " * 5 + BULLET * BULLET_TOTAL}
EXAMPLE_INPUT = range(44, 49)
EXAMPLE_RESULTS = range(54, 59)
# The results example's rows keep the tab stops of its header (line 52), so the columns line up
# in the window's proportional font.
RESULT_SEPARATORS = ("\t", "\t\t", "\t", "\t\t")
EVIDENCE_ROWS = range(15, 26)
REFERENCE_PATTERN = re.compile(r"^([A-Z][A-Za-z'-]+, [A-Z]\..*?) \((\d{4})\)\. \S")


def read_lines(path, problems):
    raw = path.read_bytes()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as err:
        problems.append(f"not valid UTF-8: {err}")
        return None
    if text.endswith("\n") or text.endswith("\r"):
        problems.append("file ends with a line break (line 105 must be the last, unterminated line)")
    lines = text.split("\r\n")
    for number, line in enumerate(lines, 1):
        if "\r" in line or "\n" in line:
            problems.append(f"line {number}: line break other than CR LF")
    if len(lines) != LINE_COUNT:
        problems.append(f"expected {LINE_COUNT} lines separated by CR LF, found {len(lines)}")
    return lines


def check_characters(lines, problems):
    for number, line in enumerate(lines, 1):
        for char in sorted({c for c in line if ord(c) > 127} - ALLOWED_NON_ASCII):
            problems.append(f"line {number}: character U+{ord(char):04X} is not allowed")
    dashes = sum(line.count(EN_DASH) for line in lines)
    if dashes != EN_DASH_TOTAL:
        problems.append(f"expected {EN_DASH_TOTAL} en dashes, found {dashes}")
    bullets = sum(line.count(BULLET) for line in lines)
    if bullets != BULLET_TOTAL:
        problems.append(f"expected {BULLET_TOTAL} bullets, found {bullets}")
    tabs = sum(line.count("\t") for line in lines)
    if tabs != TAB_TOTAL:
        problems.append(f"expected {TAB_TOTAL} tabs, found {tabs}")


def check_special_lines(lines, problems):
    for number, line in enumerate(lines, 1):
        if number in RULE_LENGTHS:
            if line != EN_DASH * RULE_LENGTHS[number]:
                problems.append(f"line {number}: must be a rule of exactly {RULE_LENGTHS[number]} en dashes")
        elif EN_DASH in line:
            problems.append(f"line {number}: en dash outside a rule line")
        if BULLET in line and number != BULLET_LINE:
            problems.append(f"line {number}: bullet outside the separator line {BULLET_LINE}")
        expected_tabs = TAB_LINES.get(number, 0)
        if line.count("\t") != expected_tabs:
            problems.append(f"line {number}: expected {expected_tabs} tabs, found {line.count(chr(9))}")


def check_layout(lines, problems):
    for number, line in enumerate(lines, 1):
        if number in BLANK_LINES and line != "":
            problems.append(f"line {number}: must be empty")
        if number not in BLANK_LINES and line.strip() == "":
            problems.append(f"line {number}: must not be empty")
    for number, expected in FIXED_LINES.items():
        if lines[number - 1] != expected:
            problems.append(f"line {number}: expected {expected!r}, found {lines[number - 1]!r}")
    for number in (41, 65):
        if not lines[number - 1].endswith(":"):
            problems.append(f"line {number}: must end with a colon")
    for number in (66, 67, 68):
        if not re.match(r"^   \S", lines[number - 1]):
            problems.append(f"line {number}: must be indented by exactly three spaces")


def check_references(lines, problems):
    # Sorted by the author list, then by year, as in an APA reference list.
    keys = []
    for number in REFERENCE_LINES:
        match = REFERENCE_PATTERN.match(lines[number - 1])
        if not match:
            problems.append(f"line {number}: not an author-year reference ('Surname, I. ... (YYYY). Title')")
            continue
        keys.append(((match.group(1).lower(), int(match.group(2))), number))
    for (earlier, earlier_line), (later, later_line) in zip(keys, keys[1:]):
        if later < earlier:
            problems.append(f"line {later_line}: reference out of order (should come before line {earlier_line})")


def check_citations(lines, problems):
    """Every listed work is cited in the text above the list: its first author's surname,
    followed within the same sentence by its year."""
    body = "\n".join(lines[:BULLET_LINE - 1])
    for number in REFERENCE_LINES:
        match = REFERENCE_PATTERN.match(lines[number - 1])
        if not match:
            continue  # reported by check_references
        surname = match.group(1).split(",")[0]
        if not re.search(rf"{re.escape(surname)}\b[^.\n]*?\b{match.group(2)}\b", body):
            problems.append(f"line {number}: {surname} ({match.group(2)}) is never cited in the text")


def check_evidence_table(lines, problems):
    for number in EVIDENCE_ROWS:
        fields = lines[number - 1].split("\t\t")
        if len(fields) != 2 or not fields[0].isdigit():
            problems.append(f"line {number}: expected '<difference><tab><tab><ratio>'")
            continue
        ratio = math.exp(int(fields[0]) / 2)
        expected = (f"{round(ratio / 1e9)} billion" if ratio >= 1e9 else f"{ratio:.1f}")
        if fields[1] != expected:
            problems.append(f"line {number}: evidence ratio for {fields[0]} should be {expected}, found {fields[1]}")


def golden_rows(golden_path):
    """The worked example's model rows in the golden report, each split into its five cells."""
    lines = golden_path.read_bytes().decode("utf-8").split("\r\n")
    first = GOLDEN_FIRST_MODEL_LINE - 1
    return [line.split() for line in lines[first:first + len(EXAMPLE_RESULTS)]]


def check_example(lines, golden, problems):
    # The example's input is the worked example and its results are the golden report's rows,
    # their cells parted by the header's tabs.
    if len(golden) != len(EXAMPLE_RESULTS) or any(len(cells) != 5 for cells in golden):
        problems.append(f"the golden report does not hold {len(EXAMPLE_RESULTS)} rows of five cells")
        return
    for number, cells in zip(EXAMPLE_INPUT, golden):
        name, _, value = lines[number - 1].partition("\t")
        try:
            same = name == cells[0] and f"+{float(value):.1f}" == cells[1]
        except ValueError:
            same = False
        if not same:
            problems.append(f"line {number}: example input must be '{cells[0]}<tab><AIC of "
                            f"{cells[1]}>', found {lines[number - 1]!r}")
    for number, cells in zip(EXAMPLE_RESULTS, golden):
        expected = cells[0] + "".join(tabs + cell for tabs, cell in zip(RESULT_SEPARATORS, cells[1:]))
        if lines[number - 1] != expected:
            problems.append(f"line {number}: expected result row {expected!r}, found {lines[number - 1]!r}")
    match = re.search(r"\((\d+)\*2\) \+ \(-2 \* (-?[\d.]+)\) = ([\d.]+)$", lines[67])
    if not match or abs(int(match.group(1)) * 2 - 2 * float(match.group(2)) - float(match.group(3))) > 5e-4:
        problems.append("line 68: the AIC computation is wrong or malformed")


def main():
    path = Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_PATH
    golden_path = Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_GOLDEN_REPORT
    golden = golden_rows(golden_path)
    problems = []
    lines = read_lines(path, problems)
    if lines is not None:
        check_characters(lines, problems)
        if len(lines) == LINE_COUNT:
            check_special_lines(lines, problems)
            check_layout(lines, problems)
            check_references(lines, problems)
            check_citations(lines, problems)
            check_evidence_table(lines, problems)
            check_example(lines, golden, problems)
    if problems:
        print(f"{path}: {len(problems)} problem(s)", file=sys.stderr)
        for problem in problems:
            print(f"  {problem}", file=sys.stderr)
        return 1
    print(f"{path}: OK ({LINE_COUNT} lines, {EN_DASH_TOTAL} en dashes, {BULLET_TOTAL} bullets, "
          f"{TAB_TOTAL} tabs, {len(REFERENCE_LINES)} references)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
