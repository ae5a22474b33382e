#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes tests/core/fixtures/averaging-expected-values.txt, the inputs and expected figures of
tests/core/AveragedEstimateTest.cpp: model-averaged estimates, their unconditional standard
errors and limits, and quantiles of the standard normal distribution. It shares no code with
the program.

The weights are worked out from each case's AIC values to 50 digits and rounded to doubles,
which the file holds in shortest round-trip form; every figure is then computed from those
doubles exactly, with fractions, and with 60-digit decimals where a square root or the normal
quantile is needed, and written with 30 significant digits. The quantiles solve Phi(x) = p by
bisection and Newton's method, Phi from its series
    Phi(x) = 1/2 + phi(x) (x + x^3/3 + x^5/(3 5) + ...),
at a precision that covers the digits its cancellation loses in the tails.

Usage: averaging-expected-values.py > tests/core/fixtures/averaging-expected-values.txt
"""

from decimal import Decimal, getcontext, localcontext
from fractions import Fraction

getcontext().prec = 60
DIGITS = 30


def pi_decimal():
    """pi by Machin's formula, 16 atan(1/5) - 4 atan(1/239), to the context's precision."""

    def atan_inverse(n):
        total, power, k, sign = Decimal(0), Decimal(1) / n, 1, 1
        square = n * n
        while True:
            term = power / k
            if term == 0 or abs(term) < Decimal(10) ** -(getcontext().prec + 5):
                return total
            total += sign * term
            power /= square
            k += 2
            sign = -sign

    with localcontext() as context:
        context.prec += 10
        value = 16 * atan_inverse(5) - 4 * atan_inverse(239)
    return +value


def normal_cdf(x):
    """Phi(x) for a Decimal x, to the context's precision (which must cover the cancellation)."""
    with localcontext() as context:
        context.prec += 10
        square = x * x
        term, total, k = x, x, 1
        limit = Decimal(10) ** -(context.prec + 5)
        while abs(term) > limit * abs(total):
            k += 2
            term = term * square / k
            total += term
        density = (-square / 2).exp() / (2 * pi_decimal()).sqrt()
        value = Decimal(1) / 2 + density * total
    return +value


def normal_quantile(p):
    """x with Phi(x) = p, for a Fraction 0 < p < 1."""
    if p == Fraction(1, 2):
        return Decimal(0)
    tail = min(p, 1 - p)
    lost = len(str(tail.denominator // max(tail.numerator, 1)))
    with localcontext() as context:
        context.prec = 60 + lost
        target = Decimal(p.numerator) / Decimal(p.denominator)
        low, high = Decimal(-40), Decimal(40)
        for _ in range(60):
            middle = (low + high) / 2
            if normal_cdf(middle) < target:
                low = middle
            else:
                high = middle
        x = (low + high) / 2
        root_two_pi = (2 * pi_decimal()).sqrt()
        for _ in range(8):
            density = (-x * x / 2).exp() / root_two_pi
            x -= (normal_cdf(x) - target) / density
    return +x


def text(x):
    if isinstance(x, Fraction):
        x = Decimal(x.numerator) / Decimal(x.denominator)
    return format(x, f".{DIGITS}g")


def decimal(x):
    return Decimal(x.numerator) / Decimal(x.denominator)


def sqrt_of(x):
    return decimal(x).sqrt()


def weights_of(aics):
    """Akaike weights exp(-delta/2) / sum, to 50 digits, as doubles."""
    with localcontext() as context:
        context.prec = 50
        values = [Decimal(a) for a in aics]
        best = min(values)
        likelihoods = [(-(v - best) / 2).exp() for v in values]
        total = sum(likelihoods)
        return [float(likelihood / total) for likelihood in likelihoods]


def average(weights, estimates, errors, level, formula):
    """The exact figures from the doubles given: models, sum_of_weights, and the conditional and
    full estimate, SE, lower and upper."""
    w = [Fraction(x) for x in weights]
    held = [i for i, e in enumerate(estimates) if e is not None]
    t = {i: Fraction(estimates[i]) for i in held}
    s = {i: Fraction(errors[i]) for i in held}
    total = sum(w, Fraction(0))
    held_weight = sum((w[i] for i in held), Fraction(0))
    weighted = sum((w[i] * t[i] for i in held), Fraction(0))
    sum_ws2 = sum((w[i] * s[i] * s[i] for i in held), Fraction(0))
    sum_wt2 = sum((w[i] * t[i] * t[i] for i in held), Fraction(0))
    lf = Fraction(level)
    z = -normal_quantile((1 - lf) / 2)

    def figures(denominator):
        mean = weighted / denominator
        absent = total - held_weight if denominator == total else Fraction(0)
        if formula == "revised":
            # sum w (s^2 + (t - mean)^2), expanded: exact in fractions.
            spread = sum_ws2 + sum_wt2 - 2 * mean * weighted + mean * mean * held_weight
            se = sqrt_of((spread + absent * mean * mean) / denominator)
        else:
            spread = sum(
                (decimal(w[i]) * sqrt_of(s[i] * s[i] + (t[i] - mean) ** 2) for i in held),
                Decimal(0))
            se = (spread + decimal(absent) * abs(decimal(mean))) / decimal(denominator)
        m = decimal(mean)
        return [m, se, m - z * se, m + z * se]

    return [str(len(held)), text(held_weight / total)] + [
        text(x) for x in figures(held_weight) + figures(total)]


def cells(values):
    return " ".join("NA" if v is None else repr(float(v)) for v in values)


# (label, AIC values as text, estimates, standard errors, level, formula); None is an empty cell.
AICS = ["100.0", "101.3", "102.7", "104.1", "110.0"]
CASES = [
    ("in every model", AICS, [0.52, 0.61, 0.48, 0.70, 0.35], [0.11, 0.13, 0.10, 0.15, 0.20],
     0.95, "revised"),
    ("in some models", AICS, [0.52, None, 0.48, None, 0.35], [0.11, None, 0.10, None, 0.20],
     0.95, "revised"),
    ("in one model", AICS, [None, None, -1.25, None, None], [None, None, 0.4, None, None],
     0.95, "revised"),
    ("equal estimates", AICS, [2.5] * 5, [0.3, 0.1, 0.2, 0.25, 0.05], 0.95, "revised"),
    ("equal estimates in some models", AICS, [2.5, None, 2.5, 2.5, None],
     [0.3, None, 0.2, 0.25, None], 0.95, "revised"),
    ("one standard error of 0", AICS, [0.52, None, 0.48, 0.61, 0.35],
     [0.11, None, 0.0, 0.13, 0.20], 0.95, "revised"),
    ("every standard error 0", AICS, [0.52, 0.61, None, 0.70, 0.35], [0.0, 0.0, None, 0.0, 0.0],
     0.95, "revised"),
    ("old formula in every model", AICS, [0.52, 0.61, 0.48, 0.70, 0.35],
     [0.11, 0.13, 0.10, 0.15, 0.20], 0.95, "old"),
    ("old formula in some models", AICS, [0.52, None, 0.48, None, 0.35],
     [0.11, None, 0.10, None, 0.20], 0.95, "old"),
    ("old formula every standard error 0", AICS, [0.52, 0.61, None, 0.70, 0.35],
     [0.0, 0.0, None, 0.0, 0.0], 0.95, "old"),
    ("level 0.90", AICS, [0.52, None, 0.48, None, 0.35], [0.11, None, 0.10, None, 0.20],
     0.90, "revised"),
    ("level 0.99", AICS, [0.52, None, 0.48, None, 0.35], [0.11, None, 0.10, None, 0.20],
     0.99, "revised"),
    ("level 0.99 old formula", AICS, [0.52, None, 0.48, None, 0.35],
     [0.11, None, 0.10, None, 0.20], 0.99, "old"),
    # Weights of about 1, 1e-150 and 1e-300.
    ("weights over 300 orders held by the two smallest", ["0", "690.8", "1381.6"],
     [None, 1.5, -2.0], [None, 0.3, 0.5], 0.95, "revised"),
    ("weights over 300 orders held by the smallest", ["0", "690.8", "1381.6"],
     [None, None, 0.8], [None, None, 0.25], 0.95, "revised"),
    ("weights over 300 orders held by all", ["0", "690.8", "1381.6"], [0.1, 1.5, -2.0],
     [0.05, 0.3, 0.5], 0.99, "old"),
    # A weight of exactly 0 (a difference of 3000): its model counts for nothing, however large.
    ("a holder of weight 0", ["0", "2", "3000"], [0.4, None, 1e300], [0.1, None, 1e300], 0.95,
     "revised"),
    # Squares that a double cannot hold unscaled.
    ("estimates beyond 1e154", AICS, [3e200, None, -1e200, 2e200, None],
     [1e199, None, 5e199, 2e199, None], 0.95, "revised"),
    ("estimates below 1e-154", AICS, [3e-200, None, -1e-200, 2e-200, None],
     [1e-201, None, 5e-201, 2e-201, None], 0.95, "revised"),
    # Standard errors at the edges of the doubles, beside estimates of another size: their squares
    # underflow or overflow unless they are scaled by their own largest.
    ("standard errors of 1e-162 beside equal estimates", AICS, [1.0, None, 1.0, 1.0, None],
     [1e-162, None, 3e-162, 2e-162, None], 0.95, "revised"),
    ("standard errors of 1e-162 beside equal estimates old formula", AICS,
     [1.0, None, 1.0, 1.0, None], [1e-162, None, 3e-162, 2e-162, None], 0.95, "old"),
    ("standard errors of 1e-300 beside equal estimates of 1e10", AICS, [1e10] * 5,
     [1e-300, 4e-300, 2e-300, 3e-300, 5e-300], 0.99, "revised"),
    ("standard errors of 1e-300 of tiny estimates", AICS, [3e-300, None, -1e-300, 2e-300, None],
     [1e-300, None, 5e-300, 2e-300, None], 0.95, "old"),
    ("estimates of 1e165 with standard errors of 1", AICS, [1e165, 1e165, None, 1e165, 1e165],
     [1.0, 2.0, None, 0.5, 3.0], 0.95, "revised"),
    ("estimates of 1e165 with standard errors of 1 old formula", AICS,
     [1e165, 1e165, None, 1e165, 1e165], [1.0, 2.0, None, 0.5, 3.0], 0.95, "old"),
    ("estimates of 1e165 with standard errors of 1e-162", AICS, [-1e165, None, -1e165, None, None],
     [1e-162, None, 2e-162, None, None], 0.9, "revised"),
    ("standard errors of 1e300", AICS, [1.0, None, 2.0, -3.0, None],
     [1e300, None, 3e300, 2e300, None], 0.95, "revised"),
    # Limits beyond the doubles are -inf and inf; one beside an estimate of 1e308 is finite.
    ("two standard errors of 1e308", ["0", "1"], [1.0, 2.0], [1e308, 1e308], 0.95, "revised"),
    ("two standard errors of 1e308 old formula", ["0", "1"], [1.0, 2.0], [1e308, 1e308], 0.95,
     "old"),
    ("estimates and standard errors of 1e308", ["0", "1", "2"], [1e308, None, 1e308],
     [1e308, None, 1e308], 0.95, "revised"),
    # Standard errors whose average overflows: the distances from the average are twice the
    # largest double.
    ("estimates of the largest double of both signs", ["0", "0"],
     [1.7976931348623157e308, -1.7976931348623157e308],
     [1.7976931348623157e308, 1.7976931348623157e308], 0.95, "revised"),
    ("estimates of the largest double", ["0", "1", "2"],
     [1.7976931348623157e308, 1.2e308, None], [0.0, 1e300, None], 0.95, "old"),
]

# The generated sets: the same cells as the test makes them, all doubles worked out the same way
# in both (a quotient of whole numbers, and a power of two).
GENERATED = [
    ("a million models", 1_000_000, 0.95, "revised"),
    ("a million models old formula", 1_000_000, 0.99, "old"),
]


def generated_cells(count):
    weights, estimates, errors = [], [], []
    for i in range(count):
        weights.append(((i * 7919) % 1000 + 1) / 1000.0 * 2.0 ** -19)
        held = i % 3 != 0
        estimates.append(((i * 104729) % 20001 - 10000) / 1000.0 if held else None)
        errors.append(((i * 31) % 997 + 1) / 10000.0 if held else None)
    return weights, estimates, errors


# lower tail p for lowerTail, and levels for twoSided; both as doubles.
QUANTILES = [1e-300, 1e-100, 1e-20, 1e-12, 1e-8, 1e-5, 0.001, 0.01, 0.025, 0.05, 0.075,
             0.0750001, 0.1, 0.25, 0.4, 0.5, 0.6, 0.9, 0.925, 0.95, 0.975, 0.99, 0.999,
             1 - 1e-10]
LEVELS = [0.01, 0.5, 0.68, 0.8, 0.85, 0.850001, 0.9, 0.95, 0.99, 0.999, 0.9999999,
          1 - 2.0 ** -52]


def main():
    print("# Inputs and expected figures of tests/core/AveragedEstimateTest.cpp, written by")
    print("# tools/averaging-expected-values.py: exact from the doubles given, 30 digits.")
    print("# quantile P X: the standard normal quantile of P; two-sided L Z: P(-Z <= N <= Z) = L.")
    print("# A case: its label, level, formula, then weight, estimate and se cells (NA when")
    print("# empty) or the size of a generated set, then the expected models, sum_of_weights,")
    print("# and estimate, se, lower and upper conditional and full.")
    for p in QUANTILES:
        print(f"quantile {repr(p)} {text(normal_quantile(Fraction(p)))}")
    for level in LEVELS:
        print(f"two-sided {repr(level)} {text(-normal_quantile((1 - Fraction(level)) / 2))}")
    for label, aics, estimates, errors, level, formula in CASES:
        weights = weights_of(aics)
        print(f"case {label}")
        print(f"level {repr(level)}")
        print(f"formula {formula}")
        print(f"weight {cells(weights)}")
        print(f"estimate {cells(estimates)}")
        print(f"se {cells(errors)}")
        print("expect " + " ".join(average(weights, estimates, errors, level, formula)))
    for label, count, level, formula in GENERATED:
        print(f"case {label}")
        print(f"level {repr(level)}")
        print(f"formula {formula}")
        print(f"generated {count}")
        print("expect " + " ".join(average(*generated_cells(count), level, formula)))


if __name__ == "__main__":
    main()
