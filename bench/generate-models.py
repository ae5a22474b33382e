#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a model-set file of COUNT models for the benchmarks: names M1, M2, ..., a tab, and an
AIC value with four decimals. The same seed gives the same file on every machine."""

import argparse
import random
import sys

# Values spread over 100 units: most weights are tiny but the ratios stay finite, which is the
# costlier case for the number forms.
LOWEST_AIC = 1000.0
AIC_SPREAD = 100.0


def model_lines(count, seed):
    rng = random.Random(seed)
    for index in range(1, count + 1):
        yield f"M{index}\t{LOWEST_AIC + rng.random() * AIC_SPREAD:.4f}\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("count", type=int, help="number of models (at least 2)")
    parser.add_argument("output", nargs="?", help="file to write (default: standard output)")
    parser.add_argument("--seed", type=int, default=20261213)
    args = parser.parse_args()
    if args.count < 2:
        parser.error("a model set holds at least 2 models")

    out = open(args.output, "w", encoding="ascii", newline="") if args.output else sys.stdout
    with out:
        out.writelines(model_lines(args.count, args.seed))


if __name__ == "__main__":
    main()
