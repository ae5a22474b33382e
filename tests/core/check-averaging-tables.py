#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the averaging tables of tests/core/fixtures/averaging-tables, which the unit tests
compare byte for byte with what the writers make, in the tools that read them: each JSON file
must parse as an array of objects with the TSV file's columns and values, each CSV file must read
back as the TSV file does, pdflatex must typeset each LaTeX table (a character the fonts lack is
an error) and pandoc must render each Markdown file as one table with its caption, its heading
row of the columns a paper prints and one row a TSV row.

Usage: check-averaging-tables.py TABLES_DIR
"""
import csv
import io
import json
import subprocess
import sys
import tempfile
from html.parser import HTMLParser
from pathlib import Path

DOCUMENT = r"""\documentclass{article}
\usepackage{booktabs}
\tracinglostchars=3
\begin{document}
\input{table.tex}
\end{document}
"""


# The columns the Markdown and LaTeX tables show unless others are chosen: the averages' without
# the counts and the full average, the importance's all.
PAPER_COLUMNS = {"parameter": ["parameter", "estimate", "se", "lower", "upper"]}


def paper_columns(tsv):
    """The keys of the TSV's columns that a paper's table shows."""
    return PAPER_COLUMNS.get(tsv[0][0], tsv[0])


class TableCounter(HTMLParser):
    """Counts the tables, captions, heading cells and body rows of an HTML page."""

    def __init__(self):
        super().__init__()
        self.counts = {"table": 0, "caption": 0, "th": 0, "tr": 0}

    def handle_starttag(self, tag, attrs):
        if tag in self.counts:
            self.counts[tag] += 1


def rows_of_tsv(path):
    lines = path.read_text(encoding="utf-8").splitlines()
    return [line.split("\t") for line in lines]


def check_json(path, tsv):
    rows = json.loads(path.read_text(encoding="utf-8"))
    keys = tsv[0]
    assert isinstance(rows, list) and len(rows) == len(tsv) - 1, "one object a TSV row"
    for row, cells in zip(rows, tsv[1:]):
        assert list(row) == keys, f"keys {list(row)}, not {keys}"
        for key, cell in zip(keys, cells):
            value = row[key]
            assert (value == cell if isinstance(value, str) else float(cell) == value), \
                f"{key}: {value!r} against {cell!r}"


def check_csv(path, tsv):
    text = path.read_bytes().decode("utf-8")
    assert "\r\n" in text and "\n" not in text.replace("\r\n", ""), "CR LF line ends"
    assert list(csv.reader(io.StringIO(text, newline=""))) == tsv, "reads back as the TSV"


def check_latex(path, folder):
    (folder / "table.tex").write_bytes(path.read_bytes())
    (folder / "paper.tex").write_text(DOCUMENT)
    typeset = subprocess.run(
        ["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "paper.tex"], cwd=folder,
        capture_output=True, text=True, errors="replace", timeout=120, check=False)
    assert typeset.returncode == 0 and (folder / "paper.pdf").exists(), \
        f"pdflatex failed:\n{typeset.stdout[-3000:]}"
    (folder / "paper.pdf").unlink()


def check_markdown(path, tsv):
    html = subprocess.run(["pandoc", "-f", "markdown", "-t", "html", str(path)],
                          capture_output=True, text=True, timeout=60, check=True).stdout
    counter = TableCounter()
    counter.feed(html)
    expected = {"table": 1, "caption": 1, "th": len(paper_columns(tsv)), "tr": len(tsv)}
    assert counter.counts == expected, f"rendered {counter.counts}, not {expected}"


def check_forms(folder, name, scratch):
    """Checks the JSON, CSV, LaTeX and Markdown forms of table `name` in `folder` against its
    TSV, printing each verdict; returns how many failed."""
    tsv = rows_of_tsv(folder / f"{name}.tsv")
    checks = [("json", lambda: check_json(folder / f"{name}.json", tsv)),
              ("csv", lambda: check_csv(folder / f"{name}.csv", tsv)),
              ("latex", lambda: check_latex(folder / f"{name}.tex", scratch)),
              ("markdown", lambda: check_markdown(folder / f"{name}.md", tsv))]
    failures = 0
    for label, check in checks:
        try:
            check()
            print(f"{name} {label}: read")
        except (AssertionError, ValueError, subprocess.SubprocessError) as fault:
            print(f"{name} {label}: {fault}")
            failures += 1
    return failures


def main() -> int:
    tables = Path(sys.argv[1])
    with tempfile.TemporaryDirectory() as scratch:
        failures = sum(check_forms(tables, name, Path(scratch))
                       for name in ("averages", "importance"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
