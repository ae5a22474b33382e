#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks ostrel-report's weights and cumulative weights on 10^6 models against exact
arithmetic. The ranked TSV gives each model's relative likelihood exp(-delta/2) as the double
the program divides by the sum (shortest digits read back to that double); Python's integers
sum those doubles exactly, in units of the lowest bit any of them has, and its integer division rounds each exact
quotient to the nearest double. Every weight must lie within one unit in the last place of its
exact quotient's double, and every cumulative weight within two of the exact running share (its
partial sum is rounded once before the division); the first row's cumulative weight is its
weight and the last is 1.

Usage: check-exact-weights.py OSTREL_REPORT
"""
import gc
import random
import subprocess
import sys
import tempfile
from array import array
from pathlib import Path

MODELS = 1_000_000
COLUMNS = ("weight", "cumulative_weight", "relative_likelihood")


def ordered(values):
    """The bits of non-negative doubles, as whole numbers: neighbours differ by 1."""
    return array("q", array("d", values).tobytes())


def in_common_units(values):
    """Whole numbers of the lowest bit among the doubles: each denominator of theirs is a power
    of 2, so the largest is a multiple of every one."""
    ratios = [value.as_integer_ratio() for value in values]
    unit = max(denominator for _, denominator in ratios)
    return [numerator * (unit // denominator) for numerator, denominator in ratios]


def ranked_columns(report: str, folder: Path):
    """The columns of --sort -f tsv for 10^6 models of four decimals spread over 100 units, as
    a large set of the benchmarks is, each a list of doubles in ranked order."""
    spread = random.Random(20261215)
    models = folder / "models.txt"
    models.write_text("".join(f"M{i + 1}\t{1000 + spread.uniform(0, 100):.4f}\n"
                              for i in range(MODELS)))
    table = subprocess.run([report, "--sort", "-f", "tsv", "--columns", ",".join(COLUMNS),
                            str(models)], check=True, capture_output=True, text=True).stdout
    lines = table.splitlines()
    if lines[0] != "\t".join(COLUMNS):
        sys.exit(f"unexpected header {lines[0]!r}")
    fields = "\t".join(lines[1:]).split("\t")
    return [[float(field) for field in fields[i::len(COLUMNS)]] for i in range(len(COLUMNS))]


def main() -> int:
    report = sys.argv[1]
    # A million small objects each: the collector would walk them over and over.
    gc.disable()
    with tempfile.TemporaryDirectory() as folder:
        weights, cumulative, likelihoods = ranked_columns(report, Path(folder))
    terms = in_common_units(likelihoods)
    total = sum(terms)
    partials = []
    partial = 0
    for term in terms:
        partial += term
        partials.append(partial)
    weight_off = [abs(a - b) for a, b in
                  zip(ordered(weights), ordered([term / total for term in terms]))]
    cumulative_off = [abs(a - b) for a, b in
                      zip(ordered(cumulative), ordered([p / total for p in partials]))]
    worst_weight = max(weight_off)
    correctly_rounded = weight_off.count(0)
    worst_cumulative = max(cumulative_off)

    failures = []
    if any(later < earlier for earlier, later in zip(cumulative, cumulative[1:])):
        failures.append("a cumulative weight falls")
    if worst_weight > 1:
        failures.append(f"a weight is {worst_weight} units in the last place from its exact "
                        "quotient")
    if worst_cumulative > 2:
        failures.append(f"a cumulative weight is {worst_cumulative} units in the last place "
                        "from its exact share")
    if cumulative[0] != weights[0]:
        failures.append(f"the first row's cumulative weight {cumulative[0]!r} is not its "
                        f"weight {weights[0]!r}")
    if cumulative[-1] != 1.0:
        failures.append(f"the last cumulative weight is {cumulative[-1]!r}, not 1")
    if len(weights) != MODELS:
        failures.append(f"{len(weights)} rows for {MODELS} models")

    print(f"{len(weights)} models: {correctly_rounded} weights correctly rounded, the others within "
          f"{worst_weight} unit in the last place; cumulative weights within {worst_cumulative}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
