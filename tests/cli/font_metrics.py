# SPDX-License-Identifier: GPL-3.0-or-later
"""The advance widths, ascent and descent of the font that draws a generic family here, read
from its TrueType file, for measuring the text boxes of an SVG as a renderer lays them out."""
import struct
import subprocess
from pathlib import Path


class Font:
    """A TrueType font's horizontal metrics, in ems; a character it lacks counts a whole em, as
    wide as the fallback fonts' glyphs of other scripts usually are."""

    def __init__(self, path: Path):
        data = path.read_bytes()
        tables = {}
        for i in range(struct.unpack(">H", data[4:6])[0]):
            tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
            tables[tag.decode("latin-1")] = offset
        units = struct.unpack(">H", data[tables["head"] + 18:tables["head"] + 20])[0]
        hhea = tables["hhea"]
        ascent, descent = struct.unpack(">hh", data[hhea + 4:hhea + 8])
        self.ascent, self.descent = ascent / units, -descent / units
        metrics = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
        hmtx = tables["hmtx"]
        self.advances = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] / units
                         for i in range(metrics)]
        self.glyphs = self._unicode_map(data, tables["cmap"])

    @staticmethod
    def _unicode_map(data: bytes, cmap: int) -> dict:
        """Code point to glyph of the cmap's format 4 table for Unicode's first plane."""
        for i in range(struct.unpack(">H", data[cmap + 2:cmap + 4])[0]):
            platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * i:][:8])
            if (platform, encoding) == (3, 1):
                table = cmap + offset
        segments = struct.unpack(">H", data[table + 6:table + 8])[0] // 2
        ends = table + 14
        starts = ends + 2 * segments + 2
        deltas = starts + 2 * segments
        ranges = deltas + 2 * segments
        glyphs = {}
        for s in range(segments):
            end, start = (struct.unpack(">H", data[ends + 2 * s:][:2])[0],
                          struct.unpack(">H", data[starts + 2 * s:][:2])[0])
            delta = struct.unpack(">h", data[deltas + 2 * s:][:2])[0]
            range_offset = struct.unpack(">H", data[ranges + 2 * s:][:2])[0]
            for c in range(start, min(end, 0xFFFE) + 1):
                if range_offset == 0:
                    glyph = (c + delta) & 0xFFFF
                else:
                    at = ranges + 2 * s + range_offset + 2 * (c - start)
                    glyph = struct.unpack(">H", data[at:at + 2])[0]
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                if glyph:
                    glyphs[c] = glyph
        return glyphs

    def width(self, text: str) -> float:
        total = 0.0
        for c in text:
            glyph = self.glyphs.get(ord(c))
            total += self.advances[min(glyph, len(self.advances) - 1)] if glyph else 1.0
        return total


def font_of(pattern: str) -> Font:
    """The font fontconfig picks for a pattern such as "sans-serif:bold"."""
    path = subprocess.run(["fc-match", "-f", "%{file}", pattern], capture_output=True, text=True,
                          check=True).stdout
    return Font(Path(path))
