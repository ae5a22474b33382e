// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/ManualText.h"

#include <algorithm>
#include <cstdio>

namespace ostrel {

std::vector<std::string> ManualText::split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        // At the last part, find gives npos and npos - start makes substr take the rest. So "a,,b"
        // splits into "a", "", "b", and empty text gives one empty part.
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::vector<std::string> ManualText::filled(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    for (const std::string& word : split(text, ' ')) {
        // Example at width 10: "one two three" fills "one two" (7 characters). Then 7 + 1 + 5 = 13
        // > 10 puts "three" on a new line.
        if (lines.empty() || lines.back().size() + 1 + word.size() > width)
            lines.emplace_back(word);
        else
            lines.back().append(" ").append(word);
    }
    return lines;
}

std::string ManualText::roff(std::string_view text) {
    std::string out;
    // "\&" is a zero-width character that stops roff from reading the leading '.' or '\'' as a
    // request.
    if (text.starts_with('.') || text.starts_with('\''))
        out += "\\&";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            out += "\\e";
        } else if (byte == '-') {
            out += "\\-";
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
        } else {
            // The lead byte gives the sequence length, and 0x7F >> length keeps its payload bits.
            // For "é" (C3 A9): 0xC3 & 0x1F = 3, and (3 << 6) | 0x29 = 0xE9, written as "\[u00E9]".
            // The inner loop stops at the end of text.
            const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            char32_t codePoint = byte & (0x7F >> length);
            for (int k = 1; k < length && i + 1 < text.size(); ++k)
                codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F);
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(codePoint));
            out.append("\\[u").append(hex).append("]");
        }
    }
    return out;
}

std::string ManualText::tabStops(std::string_view rows) {
    constexpr std::size_t kPageTextWidth = 73;
    std::vector<std::size_t> widths;
    // Column widths are the longest cell in each column, counted in bytes.
    for (const std::string& row : split(rows, '\n')) {
        const std::vector<std::string> cells = split(row, '\t');
        widths.resize(std::max(widths.size(), cells.size()));
        for (std::size_t i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], cells[i].size());
    }
    std::size_t total = 0;
    for (const std::size_t width : widths)
        total += width;
    const std::size_t gaps = widths.empty() ? 0 : widths.size() - 1;
    // Example: widths 5, 8 and 3 total 16. With two gaps, 16 + 4 ≤ 73, so the gap is 2. The stops
    // are 7n and 17n, and the last column needs no stop.
    const std::size_t gap = total + 2 * gaps <= kPageTextWidth ? 2 : 1;
    std::string stops = ".ta";
    std::size_t stop = 0;
    for (std::size_t i = 0; i < gaps; ++i) {
        stop += widths[i] + gap;
        stops.append(" ").append(std::to_string(stop)).append("n");
    }
    return stops;
}

} // namespace ostrel
