#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the figures, characters and line ends of the Information-window help text.

The window shows the file line by line in a font that has few special characters, so the file
is UTF-8 with CR LF between lines and no line break at the end, and holds ASCII and three other
characters: the delta, the en dash (only in rules, lines of en dashes alone) and the bullet
(only in the one line of bullets above the references). Its figures are worked out again: the
evidence ratios of its table, the AIC computed from a log likelihood, and its results example,
which shows the rows of the worked example's report that GOLDEN_REPORT holds byte for byte. The
references below the bullets are in author-year order and each is cited in the text above.
Parts are found by their headings, so the text may grow or shrink around them.

Usage: check-help-text.py [HELP_TEXT [GOLDEN_REPORT]]
  (defaults: resources/help/ostrel-help.txt, examples/worked-example.report.txt)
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

DELTA, EN_DASH, BULLET = "\u2206", "\u2013", "\u2022"
ALLOWED_NON_ASCII = {DELTA, EN_DASH, BULLET}

EVIDENCE_HEADING = f"{DELTA}AIC\tEvidence Ratio"
EXAMPLE_COUNT = re.compile(r"^Number of models = (\d+)$")
RESULTS_HEADING = f"Model\tAIC\t\t{DELTA}AIC\tweight\t\tER"
# The results example's rows keep the tab stops of its heading, so the columns line up in the
# window's proportional font.
RESULT_SEPARATORS = ("\t", "\t\t", "\t", "\t\t")
AIC_COMPUTATION = re.compile(r"\((\d+)\*2\) \+ \(-2 \* (-?[\d.]+)\) = ([\d.]+)$")
REFERENCE_PATTERN = re.compile(r"^([A-Z][A-Za-z'-]+, [A-Z]\..*?) \((\d{4})\)\. \S")


def read_lines(path, problems):
    raw = path.read_bytes()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as err:
        problems.append(f"not valid UTF-8: {err}")
        return None
    if text.endswith("\n") or text.endswith("\r"):
        problems.append("file ends with a line break (its last line must be unterminated)")
    lines = text.split("\r\n")
    for number, line in enumerate(lines, 1):
        if "\r" in line or "\n" in line:
            problems.append(f"line {number}: line break other than CR LF")
    return lines


def is_rule(line):
    return line != "" and set(line) == {EN_DASH}


def is_bullet_line(line):
    return re.fullmatch(f" *{BULLET}+", line) is not None


def check_characters(lines, problems):
    for number, line in enumerate(lines, 1):
        for char in sorted({c for c in line if ord(c) > 127} - ALLOWED_NON_ASCII):
            problems.append(f"line {number}: character U+{ord(char):04X} is not allowed")
        if EN_DASH in line and not is_rule(line):
            problems.append(f"line {number}: en dash outside a rule (a line of en dashes alone)")
        if BULLET in line and not is_bullet_line(line):
            problems.append(f"line {number}: bullet outside the line of bullets")
    bullet_lines = [number for number, line in enumerate(lines, 1) if is_bullet_line(line)]
    if len(bullet_lines) != 1:
        problems.append(f"expected one line of bullets above the references, found {len(bullet_lines)}")


def line_at(lines, number):
    """Line `number`, counted from 1, or an empty text past the end."""
    return lines[number - 1] if number <= len(lines) else ""


def find_line(lines, predicate, what, problems, start=0):
    """The index of the first line from `start` that `predicate` accepts, or None."""
    for index in range(start, len(lines)):
        if predicate(lines[index]):
            return index
    problems.append(f"no {what} found")
    return None


def check_evidence_table(lines, problems):
    """Rows '<difference><tab><tab><ratio>' between the rules under the heading."""
    heading = find_line(lines, lambda line: line == EVIDENCE_HEADING,
                        f"evidence-ratio table (heading {EVIDENCE_HEADING!r})", problems)
    if heading is None:
        return
    end = find_line(lines, is_rule, "rule below the evidence ratios", problems, heading + 2)
    if end is None:
        return
    if end == heading + 2:
        problems.append("the evidence-ratio table has no rows")
    for number in range(heading + 3, end + 1):
        fields = lines[number - 1].split("\t\t")
        if len(fields) != 2 or not fields[0].isdigit():
            problems.append(f"line {number}: expected '<difference><tab><tab><ratio>'")
            continue
        ratio = math.exp(int(fields[0]) / 2)
        expected = f"{round(ratio / 1e9)} billion" if ratio >= 1e9 else f"{ratio:.1f}"
        if fields[1] != expected:
            problems.append(f"line {number}: evidence ratio for {fields[0]} should be {expected}, "
                            f"found {fields[1]}")


def golden_rows(golden_path):
    """The worked example's model rows in the golden report, each split into its five cells."""
    lines = golden_path.read_bytes().decode("utf-8").split("\r\n")
    rows = []
    for line in lines[GOLDEN_FIRST_MODEL_LINE - 1:]:
        if line.startswith("="):
            break
        rows.append(line.split())
    return rows


def check_example(lines, golden, problems):
    """The example's input is the worked example, and its results are the golden report's rows,
    their cells parted by the heading's tabs."""
    if not golden or any(len(cells) != 5 for cells in golden):
        problems.append("the golden report does not hold rows of five cells")
        return
    count = find_line(lines, EXAMPLE_COUNT.match, "example count ('Number of models = N')",
                      problems)
    if count is not None:
        if int(EXAMPLE_COUNT.match(lines[count]).group(1)) != len(golden):
            problems.append(f"line {count + 1}: the worked example has {len(golden)} models")
        # The models follow after an empty line.
        for number, cells in enumerate(golden, count + 3):
            found = line_at(lines, number)
            name, _, value = found.partition("\t")
            try:
                same = name == cells[0] and f"+{float(value):.1f}" == cells[1]
            except ValueError:
                same = False
            if not same:
                problems.append(f"line {number}: example input must be '{cells[0]}<tab><AIC of "
                                f"{cells[1]}>', found {found!r}")
    heading = find_line(lines, lambda line: line == RESULTS_HEADING,
                        f"results example (heading {RESULTS_HEADING!r})", problems)
    if heading is None:
        return
    if not is_rule(line_at(lines, heading + 2)):
        problems.append(f"line {heading + 2}: a rule must follow the results heading")
    for number, cells in enumerate(golden, heading + 3):
        expected = cells[0] + "".join(tabs + cell for tabs, cell in zip(RESULT_SEPARATORS, cells[1:]))
        found = line_at(lines, number)
        if found != expected:
            problems.append(f"line {number}: expected result row {expected!r}, found {found!r}")


def check_aic_computation(lines, problems):
    computations = [(number, AIC_COMPUTATION.search(line)) for number, line in enumerate(lines, 1)]
    computations = [(number, match) for number, match in computations if match]
    if not computations:
        problems.append("no AIC computation ('(K*2) + (-2 * LL) = AIC') found")
    for number, match in computations:
        k, log_likelihood, aic = int(match.group(1)), float(match.group(2)), float(match.group(3))
        if abs(k * 2 - 2 * log_likelihood - aic) > 5e-4:
            problems.append(f"line {number}: the AIC computation is wrong")


def reference_lines(lines):
    """(line number, text) of the references: the non-empty lines from the bullets to the next
    rule."""
    start = next((index for index, line in enumerate(lines) if is_bullet_line(line)), None)
    if start is None:
        return []
    found = []
    for number in range(start + 2, len(lines) + 1):
        if is_rule(lines[number - 1]):
            break
        if lines[number - 1].strip():
            found.append((number, lines[number - 1]))
    return found


def check_references(lines, problems):
    """Sorted by the author list, then by year, as in an APA reference list; every listed work
    is cited in the text above the list: its first author's surname, followed within the same
    sentence by its year."""
    references = reference_lines(lines)
    if not references:
        problems.append("no references below the line of bullets")
    first = references[0][0] if references else len(lines)
    body = "\n".join(lines[:first - 1])
    keys = []
    for number, line in references:
        match = REFERENCE_PATTERN.match(line)
        if not match:
            problems.append(f"line {number}: not an author-year reference ('Surname, I. ... (YYYY). Title')")
            continue
        keys.append(((match.group(1).lower(), int(match.group(2))), number))
        surname = match.group(1).split(",")[0]
        if not re.search(rf"{re.escape(surname)}\b[^.\n]*?\b{match.group(2)}\b", body):
            problems.append(f"line {number}: {surname} ({match.group(2)}) is never cited in the text")
    for (earlier, earlier_line), (later, later_line) in zip(keys, keys[1:]):
        if later < earlier:
            problems.append(f"line {later_line}: reference out of order (should come before line {earlier_line})")
    return len(references)


def main():
    path = Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_PATH
    golden_path = Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_GOLDEN_REPORT
    golden = golden_rows(golden_path)
    problems = []
    lines = read_lines(path, problems)
    references = 0
    if lines is not None:
        check_characters(lines, problems)
        check_evidence_table(lines, problems)
        check_example(lines, golden, problems)
        check_aic_computation(lines, problems)
        references = check_references(lines, problems)
    if problems:
        print(f"{path}: {len(problems)} problem(s)", file=sys.stderr)
        for problem in problems:
            print(f"  {problem}", file=sys.stderr)
        return 1
    print(f"{path}: OK ({len(lines)} lines, the example's {len(golden)} models as the golden report "
          f"has them, {references} references)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
