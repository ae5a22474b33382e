#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the expected values of tests/core/CriterionTest.cpp: each criterion's value and each
model's difference from the smallest, worked out from the formulas with exact fractions (the AIC
values taken as the doubles they read to) and, for ln n, 60-digit decimals, then written with 30
significant digits. It shares no code with the program."""

from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 60


def ln(n):
    return Fraction(Decimal(n).ln())


def value(kind, aic, k, n=None, c_hat=Fraction(1)):
    aic = Fraction(float(aic))
    k = Fraction(k)
    counted = k + 1 if kind.startswith("qaic") and c_hat > 1 else k
    if kind == "aic":
        return aic
    if kind == "aicc":
        return aic + 2 * k * (k + 1) / (n - k - 1)
    if kind == "bic":
        return aic - 2 * k + k * ln(n)
    qaic = (aic - 2 * k) / c_hat + 2 * counted
    if kind == "qaic":
        return qaic
    return qaic + 2 * counted * (counted + 1) / (n - counted - 1)


def text(x):
    return format(Decimal(x.numerator) / Decimal(x.denominator), ".30g")


# (label, kind, n, c-hat as decimal text, [(AIC as decimal text, K), ...])
SETS = [
    ("aicc", "aicc", 30, "1", [("100.5", 2), ("102.25", 4), ("99.0", 6), ("101.125", 3)]),
    ("aicc one observation to spare", "aicc", 10, "1", [("50", 8), ("60", 1)]),
    ("aicc huge n tends to aic", "aicc", 2**52, "1", [("1234.5", 3), ("1234.5", 7), ("1234.5", 0)]),
    ("aicc large aic", "aicc", 20, "1", [("123456789.125", 2), ("123456789.0", 3)]),
    ("aicc exact tie", "aicc", 10, "1", [("104", 1), ("100.5", 3), ("104", 1)]),
    ("bic", "bic", 50, "1", [("210.3", 3), ("205.8", 5), ("212.0", 1)]),
    ("bic one observation", "bic", 1, "1", [("12.5", 2), ("10.0", 4)]),
    ("qaic c-hat above 1", "qaic", None, "1.7", [("300.2", 4), ("296.4", 6), ("310", 2)]),
    ("qaicc c-hat above 1", "qaicc", 40, "2.35", [("300.2", 4), ("296.4", 6), ("310", 2)]),
    ("qaicc one observation to spare", "qaicc", 10, "1.5", [("80", 7), ("81", 1)]),
]

for label, kind, n, c_hat, models in SETS:
    c = Fraction(float(c_hat))
    values = [value(kind, aic, k, n, c) for aic, k in models]
    smallest = min(values)
    print(f"// {label}: {kind}, n = {n}, c-hat = {c_hat}")
    for (aic, k), v in zip(models, values):
        print(f'    {{{aic}, {k}, "{text(v)}", "{text(v - smallest)}"}},')
