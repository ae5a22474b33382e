#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads ostrel-report's Markdown tables with pandoc, the way a manuscript takes them: to HTML,
where the difference's heading must come out as mathematics with no dollar or backslash left,
and to PDF through pdflatex (pandoc's default route, R Markdown's too), which must typeset them
and show the heading with its delta, no figure running out of its column. Runs on the worked
example under AIC and AICc, values under a label of their own, special characters in names, 99
models, and 5, 40 and 99 models named by long formulas.

Then the model-averaged estimates of 2, 10 and 30 parameters named by 30 characters, half of
them negative, to PDF: no cell may run into the next, each heading and each negative figure,
its minus sign with it, must read back whole from the PDF's text (headings set over each other
read back run together), and pandoc must take the line under the table as its caption.

Usage: check-markdown-table.py OSTREL_REPORT EXAMPLES_DIR [PDF_FOLDER]
The PDFs are kept in PDF_FOLDER when it is given, for a person to look at.
"""
import re
import subprocess
import sys
import tempfile
from html.parser import HTMLParser
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from model_files import (SPECIAL_NAMES, averaging_models, formula_models, model_files,  # noqa: E402
                         write_models)

# Names reach the table as they are, so a name holding a character pdflatex's fonts lack stops
# the PDF whatever the table does; the special names here are those it can set.
PDF_NAMES = [name for name in SPECIAL_NAMES if all(ord(c) < 0x2000 for c in name)]
DELTAS = ("\u0394", "\u2206")


class Headings(HTMLParser):
    """The header cells of the first table, each as its text and whether it held mathematics."""

    def __init__(self):
        super().__init__()
        self.cells = []
        self.in_cell = False

    def handle_starttag(self, tag, attrs):
        if tag == "th":
            self.in_cell = True
            self.cells.append(["", False])
        elif self.in_cell and tag == "span" and ("class", "math inline") in attrs:
            self.cells[-1][1] = True

    def handle_endtag(self, tag):
        if tag == "th":
            self.in_cell = False

    def handle_data(self, data):
        if self.in_cell:
            self.cells[-1][0] += data


def check_html(table: bytes, criterion: str) -> list:
    html = subprocess.run(["pandoc", "-f", "markdown", "-t", "html"], input=table,
                          capture_output=True, check=False, timeout=120)
    if html.returncode != 0:
        return [f"pandoc to HTML failed: {html.stderr.decode()}"]
    parser = Headings()
    parser.feed(html.stdout.decode())
    headings = [" ".join(text.split()) for text, _ in parser.cells]
    problems = []
    columns = table.decode().splitlines()[0].count(" | ") + 1
    if len(headings) != columns:
        problems.append(f"HTML has {len(headings)} headings for {columns} columns: {headings}")
    difference = [(text, math) for text, math in parser.cells
                  if any(text.strip().startswith(d) for d in DELTAS)]
    if len(difference) != 1:
        problems.append(f"no one difference heading in HTML: {headings}")
    elif not difference[0][1] or difference[0][0].strip()[1:] != criterion:
        problems.append(f"difference heading in HTML: {difference[0]}")
    if any("$" in text or "\\" in text for text in headings):
        problems.append(f"markup left in the HTML headings: {headings}")
    return problems


def check_pdf(table: bytes, criterion: str, folder: Path, keep: Path, label: str) -> list:
    source = folder / "table.md"
    source.write_bytes(table)
    pdf = (keep or folder) / f"{label.replace(' ', '-')}.pdf"
    typeset = subprocess.run(["pandoc", str(source), "--pdf-engine=pdflatex", "-o", str(pdf)],
                             capture_output=True, check=False, timeout=300)
    if typeset.returncode != 0 or not pdf.exists():
        return [f"pandoc to PDF failed: {typeset.stderr.decode(errors='replace')[-2000:]}"]
    text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True,
                          check=True, timeout=60).stdout.decode()
    if not any(re.search(re.escape(d + criterion) + r"\b", text) for d in DELTAS):
        return [f"no delta heading {criterion} in the PDF's text:\n{text[:400]}"]
    return []


# A figure may run into the gap between two cells by as much as half of it, 6 pt of pandoc's
# 12, before it meets the next column's.
OVERRUN = re.compile(r"Overfull \\hbox \(([0-9.]+)pt too wide\)")
HALF_GAP = 6.0


def check_figures_fit(table: bytes, folder: Path) -> list:
    """pandoc's LaTeX of the table, typeset by pdflatex as `pandoc -o table.pdf` does: no cell
    may run past its column by more than half the gap, which the log tells."""
    (folder / "table.md").write_bytes(table)
    latex = subprocess.run(["pandoc", "-s", "table.md", "-o", "standalone.tex"], cwd=folder,
                           capture_output=True, check=False, timeout=300)
    if latex.returncode != 0:
        return [f"pandoc to LaTeX failed: {latex.stderr.decode(errors='replace')[-2000:]}"]
    typeset = subprocess.run(["pdflatex", "-interaction=nonstopmode", "standalone.tex"],
                             cwd=folder, capture_output=True, check=False, timeout=300)
    log = (folder / "standalone.log").read_text(errors="replace")
    if typeset.returncode != 0:
        return [f"pdflatex failed on pandoc's LaTeX:\n{log[-2000:]}"]
    overruns = sorted((float(width) for width in OVERRUN.findall(log)), reverse=True)
    if overruns and overruns[0] > HALF_GAP:
        return [f"a cell runs {overruns[0]} pt past its column in pandoc's PDF"]
    return []


AVERAGES_HEADINGS = ("parameter", "estimate", "SE", "lower", "upper")


def check_averages(table: bytes, folder: Path, keep: Path, label: str) -> list:
    """The averages' table in pandoc's PDF: its headings, its negative figures and its caption
    whole in the text, and no cell past its column."""
    source = table.decode()
    (folder / "table.md").write_bytes(table)
    pdf = (keep or folder) / f"{label.replace(' ', '-')}.pdf"
    typeset = subprocess.run(["pandoc", str(folder / "table.md"), "--pdf-engine=pdflatex",
                              "-o", str(pdf)], capture_output=True, check=False, timeout=300)
    if typeset.returncode != 0 or not pdf.exists():
        return [f"pandoc to PDF failed: {typeset.stderr.decode(errors='replace')[-2000:]}"]
    text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True,
                          check=True, timeout=60).stdout.decode()
    words = set(text.split())
    problems = [f"heading {heading} not whole in the PDF" for heading in AVERAGES_HEADINGS
                if heading not in words]
    figures = {"\u2212" + digits for digits in re.findall(r"\$-([0-9.]+)\$", source)}
    if not figures:
        problems.append("no negative figure in the table")
    problems += [f"{figure} not whole in the PDF" for figure in figures if figure not in words]
    if not re.search(r"Table\s+1:\s+Model-averaged", text):
        problems.append("no caption in the PDF")
    return problems + check_figures_fit(table, folder)


def main() -> int:
    binary, examples = sys.argv[1], Path(sys.argv[2])
    keep = Path(sys.argv[3]) if len(sys.argv) > 3 else None
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        files = model_files(folder, examples)
        names = write_models(folder / "names.txt",
                             [(name, 200 + 1.5 * i) for i, name in enumerate(PDF_NAMES)])
        cases = [
            ("worked example", ["--confidence", "0.9", str(files["worked example"])], "AIC"),
            ("AICc", ["--criterion", "aicc", "--sample-size", "20", "--sort",
                      str(examples / "worked-example-k.txt")], "AICc"),
            ("label", ["--label", "WAIC_2", str(files["worked example"])], "WAIC_2"),
            ("special names", ["--sort", str(names)], "AIC"),
            ("99 models", [str(files["99 models"])], "AIC"),
        ]
        # Long formulas take most of a wide table: pandoc wraps them, and the figures must
        # keep their columns.
        for count in (5, 40, 99):
            formulas = formula_models(folder / f"formulas{count}.txt", count)
            cases.append((f"{count} formulas", ["--criterion", "aicc", "--sample-size", "60",
                                                "--sort", str(formulas)], "AICc"))
        for label, arguments, criterion in cases:
            table = subprocess.run([binary, "-f", "markdown", *arguments], capture_output=True,
                                   check=False)
            if table.returncode != 0 or not table.stdout.startswith(b"| Model"):
                print(f"{label}: ostrel-report failed: {table.stderr.decode()}")
                failures += 1
                continue
            problems = (check_html(table.stdout, criterion) +
                        check_pdf(table.stdout, criterion, folder, keep, label) +
                        check_figures_fit(table.stdout, folder))
            for problem in problems:
                print(f"{label}: {problem}")
            failures += len(problems)
            if not problems:
                print(f"{label}: HTML and PDF show the difference heading")
        for count in (2, 10, 30):
            path, arguments = averaging_models(folder / f"averages{count}.tsv", count)
            label = f"averages of {count}"
            table = subprocess.run([binary, "-f", "markdown", *arguments, str(path)],
                                   capture_output=True, check=False)
            problems = ([f"ostrel-report failed: {table.stderr.decode()}"]
                        if table.returncode != 0 else check_averages(table.stdout, folder, keep,
                                                                    label))
            for problem in problems:
                print(f"{label}: {problem}")
            failures += len(problems)
            if not problems:
                print(f"{label}: PDF shows each heading and figure whole")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
