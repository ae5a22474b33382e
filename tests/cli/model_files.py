# SPDX-License-Identifier: GPL-3.0-or-later
"""Model-set files that the checks of ostrel-report's manuscript formats run on."""
import math
import random
from pathlib import Path

# Every character that LaTeX or Markdown treats specially, and some that XML does, in names of
# at most eight characters as the reader keeps them.
SPECIAL_NAMES = ["a|b", "x_1&y", "50%", "$k$", "{a}#", "~^", "\\", "<\u00e9>", "q\"'",
                 "\u2206\u0394", "y~x+z", "[l](u)", "*b*", "`c`", "@k"]


def write_models(path: Path, models) -> Path:
    path.write_text("".join(f"{name}\t{aic}\n" for name, aic in models), encoding="utf-8")
    return path


def model_files(folder: Path, examples: Path) -> dict:
    """The worked example, the special names, 99 models and 100000 models, by label."""
    spread = random.Random(18)
    return {
        "worked example": examples / "worked-example.txt",
        "special names": write_models(folder / "special.txt",
                                      [(name, 200 + 1.5 * i) for i, name in enumerate(SPECIAL_NAMES)]),
        "99 models": write_models(folder / "m99.txt",
                                  [(f"M{i + 1}", f"{1000 + spread.uniform(0, 12):.4f}")
                                   for i in range(99)]),
        "100000 models": write_models(folder / "m100000.txt",
                                      [(f"M{i + 1}", f"{1000 + spread.uniform(0, 30):.4f}")
                                       for i in range(100000)]),
    }


def formula_models(path: Path, count: int) -> Path:
    """`count` models (at most 255) named by R formulas of one response and up to eight
    predictors, long and alike at both ends, each with its AIC and K."""
    predictors = ["elevation", "forest_cover", "slope", "aspect", "distance_to_road",
                  "I(elevation^2)", "canopy_height", "soil_moisture"]
    formulas = [[p for bit, p in enumerate(predictors) if mask >> bit & 1]
                for mask in range(1, 2 ** len(predictors))]
    spread = random.Random(26)
    spread.shuffle(formulas)
    lines = [f"abundance ~ {' + '.join(terms)}\t{1000 + spread.uniform(0, 8):.3f}\t"
             f"{len(terms) + 1}\n" for terms in formulas[:count]]
    path.write_text("".join(lines), encoding="utf-8")
    return path


def read_models(path: Path):
    """(name, AIC) pairs of a file of these, as the reader takes them; a K after them is left."""
    models = []
    for line in path.read_text(encoding="utf-8").splitlines():
        name, aic = line.split("\t")[:2]
        models.append((name, float(aic)))
    return models


def ranked_weights(models):
    """(name, weight) in increasing AIC, ties in file order."""
    best = min(aic for _, aic in models)
    raw = [(name, math.exp(-(aic - best) / 2)) for name, aic in models]
    total = sum(weight for _, weight in raw)
    order = sorted(range(len(models)), key=lambda i: models[i][1])
    return [(raw[i][0], raw[i][1] / total) for i in order]


def averaging_models(path: Path, parameters: int, models: int = 8):
    """`models` models with a header, an AIC and, for each of `parameters` parameters named by
    30 characters, its estimate and standard error in the models that hold it, half of them
    negative. Returns the file and the --average arguments for every parameter."""
    names = [f"b_elevation_x_canopy_cover_{i + 1:03d}" for i in range(parameters)]
    spread = random.Random(parameters)
    header = ["model", "AIC"] + [column for name in names for column in (name, "se" + name[1:])]
    lines = ["\t".join(header)]
    for m in range(models):
        cells = [f"m{m + 1}", f"{500 + spread.uniform(0, 6):.3f}"]
        for p in range(parameters):
            held = m == 0 or spread.random() < 0.7
            sign = -1 if p % 2 else 1
            cells += ([f"{sign * spread.uniform(0.5, 25):.4f}", f"{spread.uniform(0.05, 3):.4f}"]
                      if held else ["NA", "NA"])
        lines.append("\t".join(cells))
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    arguments = ["--header"]
    for name in names:
        arguments += ["--average", f"{name}=se{name[1:]}"]
    return path, arguments
