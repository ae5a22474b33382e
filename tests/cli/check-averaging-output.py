#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads what ostrel-report --average and --importance write for the averaging example, in every
table format, in the tools that read them, with the checks of check-averaging-tables.py: JSON and
CSV read back as the TSV, pdflatex typesets the LaTeX and pandoc renders the Markdown. Both tables
written together are read too: the JSON as one object holding both arrays, the LaTeX typeset and
the Markdown rendered as two tables. A TSV or CSV file holds one table: with the terms of the
averaged parameters it is the averages' table, and with a column of terms the two are refused.

Usage: check-averaging-output.py OSTREL_REPORT EXAMPLES_DIR
"""
import json
import runpy
import subprocess
import sys
import tempfile
import types
from pathlib import Path

HERE = Path(__file__).resolve().parent
# The checks of each table's forms, shared with the test of the writers' golden tables.
tables = types.SimpleNamespace(
    **runpy.run_path(str(HERE.parent / "core" / "check-averaging-tables.py")))

AVERAGES = ["--header", "--average", "b_age=se_age", "--average", "b_sex=se_sex"]
IMPORTANCE = ["--header", "--importance", "--terms-column", "terms"]
BOTH = AVERAGES + IMPORTANCE[1:]
SUFFIXES = {"tsv": "tsv", "csv": "csv", "json": "json", "markdown": "md", "latex": "tex"}


def report(program, example, arguments, form):
    done = subprocess.run([program, *arguments, "-f", form, str(example)], capture_output=True,
                          timeout=60, check=False)
    assert done.returncode == 0 and not done.stderr, done.stderr.decode(errors="replace")
    return done.stdout


def check_both(program, example, folder, single):
    """The two tables written together, against each written alone."""
    both = {form: report(program, example, BOTH, form) for form in SUFFIXES
            if form not in ("tsv", "csv")}
    alone = {form: report(program, example, AVERAGES, form) for form in SUFFIXES}
    terms = {form: report(program, example, IMPORTANCE, form) for form in SUFFIXES}
    for form in ("tsv", "csv"):
        joined = report(program, example, AVERAGES + ["--importance"], form)
        assert joined == alone[form], f"{form}: the averages' table, which holds the importance"
        refused = subprocess.run([program, *BOTH, "-f", form, str(example)], capture_output=True,
                                 timeout=60, check=False)
        assert refused.returncode == 2 and not refused.stdout, f"{form}: two tables not refused"
    whole = json.loads(both["json"])
    assert list(whole) == ["averages", "importance"], f"JSON keys {list(whole)}"
    assert whole["averages"] == json.loads(alone["json"]), "JSON averages as written alone"
    assert whole["importance"] == json.loads(terms["json"]), "JSON importance as written alone"
    check_latex_bytes(both["latex"], folder)
    markdown = folder / "both.md"
    markdown.write_bytes(both["markdown"])
    html = subprocess.run(["pandoc", "-f", "markdown", "-t", "html", str(markdown)],
                          capture_output=True, text=True, timeout=60, check=True).stdout
    counter = tables.TableCounter()
    counter.feed(html)
    rows = sum(len(rows) for rows in single.values())
    columns = sum(len(tables.paper_columns(rows)) for rows in single.values())
    expected = {"table": 2, "caption": 2, "th": columns, "tr": rows}
    assert counter.counts == expected, f"rendered {counter.counts}, not {expected}"


def check_latex_bytes(text, folder):
    path = folder / "both.tex"
    path.write_bytes(text)
    tables.check_latex(path, folder)


def main() -> int:
    program, examples = sys.argv[1], Path(sys.argv[2])
    example = examples / "averaging-example.tsv"
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        outputs = folder / "outputs"
        outputs.mkdir()
        single = {}
        for name, arguments in (("averages", AVERAGES), ("importance", IMPORTANCE)):
            for form, suffix in SUFFIXES.items():
                (outputs / f"{name}.{suffix}").write_bytes(
                    report(program, example, arguments, form))
            single[name] = tables.rows_of_tsv(outputs / f"{name}.tsv")
            failures += tables.check_forms(outputs, name, folder)
        try:
            check_both(program, example, folder, single)
            print("both tables: read")
        except (AssertionError, ValueError, subprocess.SubprocessError) as fault:
            print(f"both tables: {fault}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
