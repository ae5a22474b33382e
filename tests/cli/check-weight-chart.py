#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks ostrel-report's weight chart: the SVG parses as XML, is SVG 1.1, stays well under 1 MB
and rsvg-convert renders it at its own size; it draws one bar a model in ranked order (beyond
the best 99, or the best N of --top, the rest as one), each as long as its weight on an axis
from 0 to 1 unless the axis is fitted; the title names the criterion's weights and the subtitle
the file; each label is its name or the name cut in the middle, and no two names share one.
From the SVG's own coordinates and the metrics of the font that draws it here, no text box
overlaps another, leaves the picture or meets the cumulative line, which keeps to a panel of its
own beside the bars.

It runs on the worked example, special characters in names, 5, 40 and 99 models with long
formula names under every criterion, 100000 models, and the chart's options.

Usage: check-weight-chart.py OSTREL_REPORT EXAMPLES_DIR [PNG_FOLDER]
The PNGs are kept in PNG_FOLDER when it is given, for a person to look at.
"""
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from font_metrics import font_of  # noqa: E402
from model_files import formula_models, model_files, ranked_weights, read_models  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"
MOST_BARS = 99
ELLIPSIS = "\u2026"
CUMULATIVE_COLOUR = "#17306a"
CHART_OPTIONS = ("--top", "--title", "--weight-axis")
REGULAR, BOLD = font_of("sans-serif"), font_of("sans-serif:bold")

CRITERIA = [
    ("Akaike weights", []),
    ("AICc weights", ["--criterion", "aicc", "--sample-size", "120"]),
    ("BIC weights", ["--criterion", "bic", "--sample-size", "120"]),
    ("QAIC weights", ["--criterion", "qaic", "--c-hat", "1.6"]),
    ("QAICc weights", ["--criterion", "qaicc", "--sample-size", "120", "--c-hat", "1.6"]),
    ("WAIC weights", ["--label", "WAIC"]),
]


def bars(root):
    """(label, bar width, weight text) of every bar, top to bottom."""
    found = []
    for group in root.iter(SVG + "g"):
        rect = group.find(SVG + "rect")
        texts = group.findall(SVG + "text")
        found.append((texts[0].text, float(rect.get("width")), texts[1].text))
    return found


def text_boxes(root):
    """(text, left, top, right, bottom) of every text drawn, as the font here sets it."""
    boxes = []
    for text in root.iter(SVG + "text"):
        size = float(text.get("font-size", root.get("font-size")))
        font = BOLD if text.get("font-weight") == "bold" else REGULAR
        width = font.width(text.text) * size
        x, y = float(text.get("x")), float(text.get("y"))
        left = {"start": x, "middle": x - width / 2, "end": x - width}[
            text.get("text-anchor", "start")]
        boxes.append((text.text, left, y - font.ascent * size, left + width,
                      y + font.descent * size))
    return boxes


def overlap(a, b) -> bool:
    return a[1] < b[3] and b[1] < a[3] and a[2] < b[4] and b[2] < a[4]


def segment_meets_box(p, q, box, reach) -> bool:
    """Whether the segment p-q comes within `reach` of the box: clipped to the box grown by
    `reach` (Liang and Barsky's clipping), something of it is left."""
    left, top, right, bottom = box[1] - reach, box[2] - reach, box[3] + reach, box[4] + reach
    start, end = 0.0, 1.0
    dx, dy = q[0] - p[0], q[1] - p[1]
    for step, room in ((-dx, p[0] - left), (dx, right - p[0]), (-dy, p[1] - top),
                       (dy, bottom - p[1])):
        if step == 0:
            if room < 0:
                return False
        elif step < 0:
            start = max(start, room / step)
        else:
            end = min(end, room / step)
    return start <= end


def layout_problems(root):
    problems = []
    width, height = float(root.get("width")), float(root.get("height"))
    boxes = text_boxes(root)
    for i, box in enumerate(boxes):
        if box[1] < 0 or box[2] < 0 or box[3] > width or box[4] > height:
            problems.append(f"text {box[0]!r} leaves the picture")
        for other in boxes[i + 1:]:
            if overlap(box, other):
                problems.append(f"texts {box[0]!r} and {other[0]!r} overlap")
    line = next(p for p in root.iter(SVG + "polyline") if p.get("stroke") == CUMULATIVE_COLOUR)
    points = [tuple(float(v) for v in pair.split(",")) for pair in line.get("points").split()]
    marks = [(float(c.get("cx")), float(c.get("cy")), float(c.get("r")))
             for c in root.iter(SVG + "circle")]
    for box in boxes:
        if any(segment_meets_box(p, q, box, 0.75) for p, q in zip(points, points[1:])) or any(
                segment_meets_box((x, y), (x, y), box, r) for x, y, r in marks):
            problems.append(f"the cumulative line crosses the text {box[0]!r}")
    panel = min(x for x, _ in points)
    for group in root.iter(SVG + "g"):
        rect = group.find(SVG + "rect")
        if float(rect.get("x")) + float(rect.get("width")) >= panel:
            problems.append("a bar reaches into the cumulative panel")
    return problems


def weight_unit(root):
    """Pixels per unit of weight from the weight axis's labels (black, centred), and its end."""
    ticks = []
    for text in root.iter(SVG + "text"):
        if text.get("text-anchor") == "middle" and text.get("fill") is None:
            try:
                ticks.append((float(text.text), float(text.get("x"))))
            except ValueError:
                pass
    (low, x0), (high, x1) = min(ticks), max(ticks)
    return (x1 - x0) / (high - low), high


def label_problems(drawn, names):
    problems = []
    for label, name in zip(drawn, names):
        # The name itself, or the name with parts left out, each for an ellipsis, its first
        # and last characters kept.
        pieces = label.split(ELLIPSIS)
        pattern = ".+".join(re.escape(piece) for piece in pieces)
        if not (re.fullmatch(pattern, name, re.S) and pieces[0] and pieces[-1]):
            problems.append(f"label {label!r} is not {name!r} cut")
    for i, label in enumerate(drawn):
        for j in range(i + 1, len(drawn)):
            if drawn[j] == label and names[j] != names[i]:
                problems.append(f"{names[i]!r} and {names[j]!r} share the label {label!r}")
    return problems


def ranked_table(binary, arguments):
    """(name, weight) of ostrel-report's ranked TSV for the same options but the chart's own,
    best first."""
    table_arguments = []
    chart_option = False
    for argument in arguments:
        if not chart_option and argument not in CHART_OPTIONS:
            table_arguments.append(argument)
        chart_option = argument in CHART_OPTIONS
    tsv = subprocess.run([binary, "--sort", "-f", "tsv", *table_arguments], capture_output=True,
                         text=True, check=True).stdout.splitlines()
    header = tsv[0].split("\t")
    rows = [line.split("\t") for line in tsv[1:]]
    return [(row[0], float(row[header.index("weight")])) for row in rows]


def png_size(path: Path):
    header = path.read_bytes()[:24]
    assert header[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return struct.unpack(">II", header[16:24])


def check(label, binary, arguments, title, top, folder, keep):
    result = subprocess.run([binary, "-f", "svg", *arguments], capture_output=True, check=False)
    if result.returncode != 0 or result.stderr:
        return [f"ostrel-report failed: {result.stderr.decode()}"]
    svg = result.stdout
    problems = []
    if len(svg) >= 200_000:
        problems.append(f"{len(svg)} bytes")
    root = ET.fromstring(svg)
    if root.tag != SVG + "svg" or root.get("version") != "1.1":
        problems.append(f"root {root.tag} version {root.get('version')}")
    if root.get("font-family") != "sans-serif":
        problems.append("not in a generic sans-serif font")
    shown_title = " ".join(t.text for t in root.iter(SVG + "text")
                           if t.get("font-weight") == "bold")
    if shown_title != title or root.find(SVG + "title").text != title:
        problems.append(f"title {shown_title!r}, expected {title!r}")
    file_name = Path(arguments[-1]).name
    subtitle = next(t.text for t in root.iter(SVG + "text") if t.get("font-weight") != "bold")
    if not subtitle.startswith(file_name + ": "):
        problems.append(f"subtitle {subtitle!r} does not name the file")

    ranked = ranked_table(binary, arguments)
    expected = ranked[:top]
    if len(ranked) > top:
        rest = len(ranked) - top
        expected.append((f"{rest} models more" if rest > 1 else "1 model more",
                         sum(weight for _, weight in ranked[top:])))
    drawn = bars(root)
    problems += label_problems([name for name, _, _ in drawn[:top]],
                               [name for name, _ in expected[:top]])
    if len(drawn) != len(expected) or (len(ranked) > top and drawn[-1][0] != expected[-1][0]):
        problems.append(f"{len(drawn)} bars, expected {len(expected)}")
    unit, end = weight_unit(root)
    if "fit" not in arguments and end != 1.0:
        problems.append(f"the weight axis ends at {end}, not at 1")
    for (name, width, value), (_, weight) in zip(drawn, expected):
        if weight <= end and abs(width - weight * unit) > 0.1:
            problems.append(f"{name}: bar {width}, weight {weight}")
        if value != "<0.001" and abs(float(value) - weight) > 0.0005:
            problems.append(f"{name}: written {value}, weight {weight}")
    problems += layout_problems(root)

    stem = label.replace(" ", "-").replace(",", "")
    svg_path = folder / f"{stem}.svg"
    svg_path.write_bytes(svg)
    png_path = (keep or folder) / f"{stem}.png"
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
        files = model_files(folder, examples)
        # The AIC alone: the weights worked out here, independently of ostrel-report.
        for label, path in files.items():
            expected = ranked_weights(read_models(path))
            table = ranked_table(binary, [str(path)])
            if [name for name, _ in table] != [name for name, _ in expected] or any(
                    abs(a - b) > 1e-12 for (_, a), (_, b) in zip(table, expected)):
                print(f"{label}: ranked {table[:3]}..., expected {expected[:3]}...")
                failures += 1
        cases = [(label, ["--confidence", "0.95", str(path)], "Akaike weights", MOST_BARS)
                 for label, path in files.items()]
        sets = {"5 models": examples / "worked-example-k.txt",
                "40 formulas": formula_models(folder / "formulas40.txt", 40),
                "99 formulas": formula_models(folder / "formulas99.txt", 99)}
        for size, path in sets.items():
            for title, options in CRITERIA:
                cases.append((f"{size}, {title}", ["--confidence", "0.95", *options, str(path)],
                              title, MOST_BARS))
        cases += [
            ("top 10 of 40, fitted axis", ["--top", "10", "--weight-axis", "fit",
                                           "--criterion", "aicc", "--sample-size", "120",
                                           str(sets["40 formulas"])], "AICc weights", 10),
            ("a title of its own", ["--title", "Support for the models of abundance, ranked by "
                                    "the AIC of each, a title that takes two lines", "--top", "1",
                                    str(files["worked example"])],
             "Support for the models of abundance, ranked by the AIC of each, a title that "
             "takes two lines", 1),
        ]
        for label, arguments, title, top in cases:
            for problem in check(label, binary, arguments, title, top, folder, keep):
                print(f"{label}: {problem}")
                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
