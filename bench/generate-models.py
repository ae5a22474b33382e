#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a model-set file of COUNT models for the benchmarks: names M1, M2, ..., a tab, and an
AIC value with four decimals; with --k, a tab and a number of parameters K from 1 to 20 as
well. With --estimates, a header line comes first and each model has two parameters' estimates
and standard errors after them, the second parameter absent (empty cells) from every third
model. The same seed gives the same file on every machine."""

import argparse
import random
import sys

# Values spread over 100 units: most weights are tiny but the ratios stay finite, which is the
# costlier case for the number forms.
LOWEST_AIC = 1000.0
AIC_SPREAD = 100.0


# K up to 20 leaves AICc defined for any sample of more than 21 observations.
MOST_PARAMETERS = 20


# Every third model leaves out the second parameter, so that its conditional and full averages
# differ.
ABSENT_EVERY = 3


def estimate_cells(rng, index):
    first = f"\t{rng.gauss(0.5, 0.1):.6f}\t{rng.uniform(0.05, 0.2):.6f}"
    if index % ABSENT_EVERY == 0:
        return first + "\t\t"
    return first + f"\t{rng.gauss(-1.2, 0.3):.6f}\t{rng.uniform(0.2, 0.6):.6f}"


def header(with_k, with_estimates):
    if not with_estimates:
        return []
    k = "\tK" if with_k else ""
    return [f"model\tAIC{k}\tb_age\tse_age\tb_sex\tse_sex\n"]


def model_lines(count, seed, with_k, with_estimates):
    rng = random.Random(seed)
    yield from header(with_k, with_estimates)
    for index in range(1, count + 1):
        aic = f"{LOWEST_AIC + rng.random() * AIC_SPREAD:.4f}"
        k = f"\t{rng.randint(1, MOST_PARAMETERS)}" if with_k else ""
        estimates = estimate_cells(rng, index) if with_estimates else ""
        yield f"M{index}\t{aic}{k}{estimates}\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("count", type=int, help="number of models (at least 2)")
    parser.add_argument("output", nargs="?", help="file to write (default: standard output)")
    parser.add_argument("--seed", type=int, default=20261213)
    parser.add_argument("--k", action="store_true", help="add each model's K as a third field")
    parser.add_argument(
        "--estimates",
        action="store_true",
        help="write a header, and two parameters' estimates and standard errors a model",
    )
    args = parser.parse_args()
    if args.count < 2:
        parser.error("a model set holds at least 2 models")

    out = open(args.output, "w", encoding="ascii", newline="") if args.output else sys.stdout
    with out:
        out.writelines(model_lines(args.count, args.seed, args.k, args.estimates))


if __name__ == "__main__":
    main()
