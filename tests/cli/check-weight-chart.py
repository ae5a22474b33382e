#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks ostrel-report's weight chart on the worked example, special characters in names, 99
models and 100000 models: the SVG parses as XML, is SVG 1.1, draws one bar a model in ranked
order (beyond 99 the rest as one) with each name beside a bar as long as its weight, stays well
under 1 MB, and rsvg-convert renders it at its own size.

Usage: check-weight-chart.py OSTREL_REPORT EXAMPLES_DIR [PNG_FOLDER]
The PNGs are kept in PNG_FOLDER when it is given, for a person to look at.
"""
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from model_files import model_files, ranked_weights, read_models  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"
MOST_BARS = 99


def bars(root):
    """(label, bar width, weight text) of every bar, top to bottom."""
    found = []
    for group in root.iter(SVG + "g"):
        rect = group.find(SVG + "rect")
        texts = group.findall(SVG + "text")
        found.append((texts[0].text, float(rect.get("width")), texts[1].text))
    return found


def expected_bars(models):
    """(label, weight) of the bars the chart should draw."""
    ranked = ranked_weights(models)
    drawn = [(name, weight) for name, weight in ranked[:MOST_BARS]]
    rest = ranked[MOST_BARS:]
    if rest:
        drawn.append((f"{len(rest)} models more" if len(rest) > 1 else "1 model more",
                      sum(weight for _, weight in rest)))
    return drawn


def png_size(path: Path):
    header = path.read_bytes()[:24]
    assert header[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return struct.unpack(">II", header[16:24])


def check(label, binary, models_file, folder, keep):
    problems = []
    result = subprocess.run([binary, "-f", "svg", "--confidence", "0.95", str(models_file)],
                            capture_output=True, check=False)
    if result.returncode != 0 or result.stderr:
        return [f"ostrel-report failed: {result.stderr.decode()}"]
    svg = result.stdout
    if len(svg) >= 200_000:
        problems.append(f"{len(svg)} bytes")
    root = ET.fromstring(svg)
    if root.tag != SVG + "svg" or root.get("version") != "1.1":
        problems.append(f"root {root.tag} version {root.get('version')}")
    if root.get("font-family") != "sans-serif":
        problems.append("not in a generic sans-serif font")
    title = root.find(SVG + "title").text
    if title != f"Akaike weights by AIC: {models_file.name}":
        problems.append(f"title {title!r}")
    drawn = bars(root)
    expected = expected_bars(read_models(models_file))
    if [name for name, _, _ in drawn] != [name for name, _ in expected]:
        problems.append(f"bars {[name for name, _, _ in drawn][:8]}... expected "
                        f"{[name for name, _ in expected][:8]}...")
    else:
        # Bars of the drawn models are as long as their weights on one scale.
        unit = drawn[0][1] / expected[0][1]
        for (name, width, _), (_, weight) in zip(drawn[:MOST_BARS], expected):
            if abs(width - weight * unit) > 0.1:
                problems.append(f"{name}: bar {width}, weight {weight}")
    svg_path = folder / f"{label.replace(' ', '-')}.svg"
    svg_path.write_bytes(svg)
    png_path = (keep or folder) / f"{label.replace(' ', '-')}.png"
    render = subprocess.run(["rsvg-convert", str(svg_path), "-o", str(png_path)],
                            capture_output=True, text=True, check=False)
    if render.returncode != 0 or render.stderr:
        problems.append(f"rsvg-convert: {render.stderr}")
    elif png_size(png_path) != (round(float(root.get("width"))), round(float(root.get("height")))):
        problems.append(f"rendered at {png_size(png_path)}")
    print(f"{label}: {len(drawn)} bars, {len(svg)} bytes, rendered to {png_path.name}")
    return problems


def main() -> int:
    binary, examples = sys.argv[1], Path(sys.argv[2])
    keep = Path(sys.argv[3]) if len(sys.argv) > 3 else None
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        folder = Path(scratch)
        for label, path in model_files(folder, examples).items():
            for problem in check(label, binary, path, folder, keep):
                print(f"{label}: {problem}")
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
