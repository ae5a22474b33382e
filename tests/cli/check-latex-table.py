#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Typesets ostrel-report's LaTeX tables with pdflatex in the smallest document that loads
booktabs: the worked example with its confidence set, special characters in names and 99
models. A character the fonts lack is an error here, not a warning in the log.

A ranked AICc table of 40 models, named by formulas of up to 30 characters, with the default
columns, and the model-averaged estimates of 2, 10 and 30 parameters named by 30 characters,
half of them negative, each in a table float of a default article: pdflatex's log must report
no overfull box, so the table fits the text width; the averages' heading stands in comment
lines before the tabular, and each negative figure reads back whole, its minus beside it.

Then every character of Unicode's first plane, some beyond it and an invalid byte, 64 a name,
in a document in the T1 encoding with Latin Modern, as pandoc's and most journals' documents
are: the table must typeset, hold none of the characters LaTeX cannot set as they are, and show
each of those as its code point.

Usage: check-latex-table.py OSTREL_REPORT EXAMPLES_DIR [PDF_FOLDER]
The PDFs are kept in PDF_FOLDER when it is given, for a person to look at.
"""
import itertools
import random
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from model_files import averaging_models, model_files  # noqa: E402

DOCUMENT = r"""\documentclass{article}
%s
\usepackage{booktabs}
\tracinglostchars=3
\begin{document}
\input{table.tex}
\end{document}
"""
T1_FONTS = r"\usepackage[T1]{fontenc}\usepackage{lmodern}"
# The table as a paper sets it: centred in a float, without the paragraph's indent.
IN_FLOAT = r"""\begin{table}
\centering
\input{table.tex}
\end{table}"""
# A page as large as PDF allows, so that the whole table of every character is on it and its
# text can be read back.
LARGE_PAGE = r"""\setlength{\paperwidth}{5000pt}\setlength{\paperheight}{14000pt}
\setlength{\pdfpagewidth}{\paperwidth}\setlength{\pdfpageheight}{\paperheight}
\setlength{\textwidth}{4800pt}\setlength{\textheight}{13800pt}
\setlength{\oddsidemargin}{0pt}\setlength{\topmargin}{0pt}"""

# Characters no font of such a document has, or that would act instead of showing: the control
# characters (a tab is a blank, and line ends end the line), the line and paragraph separators,
# the marks and overrides of direction, the replacement character, and a few scripts and
# symbols beyond the T1 encoding.
UNSETTABLE = ([c for c in range(0x20) if c not in (0x09, 0x0A, 0x0D)] + list(range(0x7F, 0xA0)) +
              [0x2028, 0x2029, 0x061C, 0x200E, 0x200F] + list(range(0x202A, 0x202F)) +
              list(range(0x2066, 0x206A)) +
              [0xFFFD, 0x0301, 0x0416, 0x05D0, 0x4E2D, 0x2603, 0x1F600, 0x1D400, 0x10FFFF])
INVALID_BYTE = b"\xff"


def every_character(path: Path) -> Path:
    """A file with a header and quoted names holding, 64 a name, every code point of the first
    plane but the surrogates and line ends, the characters above, and an invalid byte."""
    points = [c for c in range(0x20, 0x10000) if not 0xD800 <= c <= 0xDFFF]
    points += [c for c in UNSETTABLE if c not in points]
    names = ["".join(chr(c) for c in points[i:i + 64]) for i in range(0, len(points), 64)]
    lines = [b"model\taic\n"]
    for i, name in enumerate(names):
        quoted = name.replace('"', '""').encode("utf-8")
        lines.append(b'"' + quoted + b'"\t' + str(100 + i).encode() + b"\n")
    lines.append(b'"bad' + INVALID_BYTE + b'byte"\t99\n')
    path.write_bytes(b"".join(lines))
    return path


def formula_names(path: Path, count: int, longest: int) -> Path:
    """`count` models named by R formulas of one response and up to four predictors, the
    longest first, none longer than `longest` characters, each with its AIC and K."""
    predictors = ["elevation", "forest", "slope", "aspect", "road_dist", "I(elev^2)", "canopy",
                  "soil", "wetness", "grazing"]
    names = [f"abundance ~ {' + '.join(terms)}" for size in range(1, 5)
             for terms in itertools.combinations(predictors, size)]
    names = sorted((n for n in names if len(n) <= longest), key=len, reverse=True)[:count]
    spread = random.Random(40)
    path.write_text("".join(f"{name}\t{1000 + spread.uniform(0, 40):.3f}\t{name.count('+') + 2}\n"
                            for name in names), encoding="utf-8")
    return path


def unsettable_problems(table: bytes, text: str) -> list:
    """Each unsettable character must be out of the LaTeX and in the PDF as its code point."""
    problems = []
    source = table.decode("utf-8")
    for c in UNSETTABLE:
        code = f"U+{c:04X}"
        if chr(c) in source:
            problems.append(f"{code} passed into the LaTeX as it is")
        if code not in text:
            problems.append(f"{code} not shown in the PDF")
    if INVALID_BYTE in table:
        problems.append("an invalid byte passed into the LaTeX")
    return problems


def minus_problems(table: bytes, pdf: Path) -> list:
    """The tabular holds no heading row, and each of its negative figures is in the PDF's text
    whole, as a minus and its digits."""
    source = table.decode()
    problems = []
    if "\\multicolumn" in source:
        problems.append("a heading row inside the tabular")
    figures = re.findall(r"\$-\$([0-9.]+)", source)
    if not figures:
        problems.append("no negative figure in the table")
    text = subprocess.run(["pdftotext", "-layout", str(pdf), "-"], capture_output=True,
                          check=True, timeout=60).stdout.decode()
    words = set(text.split())
    problems += [f"\u2212{figure} not in the PDF" for figure in set(figures)
                 if "\u2212" + figure not in words]
    return problems


def main() -> int:
    binary, examples = sys.argv[1], Path(sys.argv[2])
    keep = Path(sys.argv[3]) if len(sys.argv) > 3 else None
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        files = model_files(folder, examples)
        cases = [("worked example", ["--confidence", "0.9", str(files["worked example"])], ""),
                 ("special names", ["--sort", str(files["special names"])], ""),
                 ("99 models", [str(files["99 models"])], ""),
                 ("every character",
                  ["--header", str(every_character(folder / "every.tsv"))], T1_FONTS + LARGE_PAGE)]
        fit_arguments = ["--criterion", "aicc", "--sample-size", "60", "--sort",
                         str(formula_names(folder / "m40.txt", 40, 30))]
        cases.append(("40 formulas on the page", fit_arguments, ""))
        for count in (2, 10, 30):
            path, arguments = averaging_models(folder / f"averages{count}.tsv", count)
            cases.append((f"averages of {count} on the page", [*arguments, str(path)], ""))
        for label, arguments, fonts in cases:
            table = subprocess.run([binary, "-f", "latex", *arguments], capture_output=True,
                                   check=False)
            averages = label.startswith("averages")
            start = b"% Model-averaged" if averages else b"\\begin{tabular}"
            if table.returncode != 0 or not table.stdout.startswith(start):
                print(f"{label}: ostrel-report failed: {table.stderr.decode()}")
                failures += 1
                continue
            (folder / "table.tex").write_bytes(table.stdout)
            fits = label.endswith("on the page")
            body = IN_FLOAT if fits else r"\input{table.tex}"
            (folder / "paper.tex").write_text(DOCUMENT.replace("\\input{table.tex}", body) % fonts)
            typeset = subprocess.run(
                ["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "paper.tex"],
                cwd=folder, capture_output=True, text=True, errors="replace", timeout=300,
                check=False)
            pdf = folder / "paper.pdf"
            if typeset.returncode != 0 or not pdf.exists():
                print(f"{label}: pdflatex failed:\n{typeset.stdout[-3000:]}")
                failures += 1
                continue
            problems = []
            log = (folder / "paper.log").read_text(errors="replace")
            if fits and "Overfull \\hbox" in log:
                start = log.index("Overfull \\hbox")
                problems.append("wider than the text: " + log[start:log.index("\n", start)])
            if averages:
                problems += minus_problems(table.stdout, pdf)
            if fonts:
                text = subprocess.run(["pdftotext", str(pdf), "-"], capture_output=True,
                                      check=True, timeout=120).stdout.decode()
                problems = unsettable_problems(table.stdout, text)
            for problem in problems:
                print(f"{label}: {problem}")
            failures += len(problems)
            if not problems:
                print(f"{label}: typeset")
            if keep:
                pdf.replace(keep / f"{label.replace(' ', '-')}.pdf")
            pdf.unlink(missing_ok=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
