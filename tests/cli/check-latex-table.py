#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Typesets ostrel-report's LaTeX tables with pdflatex in the smallest document that loads
booktabs: the worked example with its confidence set, special characters in names and 99
models. A character the fonts lack is an error here, not a warning in the log.

Usage: check-latex-table.py OSTREL_REPORT EXAMPLES_DIR
"""
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from model_files import model_files  # noqa: E402

DOCUMENT = r"""\documentclass{article}
\usepackage{booktabs}
\tracinglostchars=3
\begin{document}
\input{table.tex}
\end{document}
"""


def main() -> int:
    binary, examples = sys.argv[1], Path(sys.argv[2])
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        files = model_files(folder, examples)
        for label, arguments in [("worked example", ["--confidence", "0.9"]),
                                 ("special names", ["--sort"]), ("99 models", [])]:
            table = subprocess.run([binary, "-f", "latex", *arguments, str(files[label])],
                                   capture_output=True, check=False)
            if table.returncode != 0 or not table.stdout.startswith(b"\\begin{tabular}"):
                print(f"{label}: ostrel-report failed: {table.stderr.decode()}")
                failures += 1
                continue
            (folder / "table.tex").write_bytes(table.stdout)
            (folder / "paper.tex").write_text(DOCUMENT)
            typeset = subprocess.run(
                ["pdflatex", "-interaction=nonstopmode", "-halt-on-error", "paper.tex"],
                cwd=folder, capture_output=True, text=True, errors="replace", timeout=120,
                check=False)
            if typeset.returncode != 0 or not (folder / "paper.pdf").exists():
                print(f"{label}: pdflatex failed:\n{typeset.stdout[-3000:]}")
                failures += 1
            else:
                print(f"{label}: typeset")
            (folder / "paper.pdf").unlink(missing_ok=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
