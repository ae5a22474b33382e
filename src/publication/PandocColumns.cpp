// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/PandocColumns.h"

#include "text/Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ostrel {
namespace {

// A default article: 345 pt of text, cells 12 pt apart and characters taken as 5 pt wide, as
// digits are. A figure may take half of the gap between cells.
constexpr std::size_t kPandocColumns = 72;
constexpr double kTextWidth = 345.0;
constexpr double kCellGap = 12.0;
constexpr double kDigitWidth = 5.0;

// The longest word of a heading as shown, in characters: a heading wraps between words.
std::size_t longestWord(std::string_view heading) {
    std::size_t longest = 0;
    for (std::size_t start = 0; start <= heading.size();) {
        const std::size_t end = std::min(heading.find(' ', start), heading.size());
        longest = std::max(longest, Utf8Text::length(heading.substr(start, end - start)));
        start = end + 1;
    }
    return longest;
}

std::size_t sum(const std::vector<std::size_t>& widths) {
    return std::accumulate(widths.begin(), widths.end(), std::size_t{0});
}

} // namespace

std::vector<std::size_t> PandocColumns::widths(std::span<const Column> columns) {
    const std::size_t count = columns.size();
    std::vector<std::size_t> widths;
    for (const Column& column : columns)
        widths.push_back(column.width);
    // A line holds the cells, a blank on each side of each and a bar between and around them.
    if (count == 0 || sum(widths) + 3 * count + 1 <= kPandocColumns)
        return widths;
    const double room = kTextWidth - kCellGap * static_cast<double>(count - 1);
    const std::size_t widest = 2 * sum(widths);
    // Padding one column lowers the others' shares: each round pads them again, until none needs
    // more or the table has grown too wide.
    std::vector<std::size_t> padded = widths;
    for (bool grew = true; grew;) {
        grew = false;
        const auto dashes = static_cast<double>(sum(padded));
        for (std::size_t c = 0; c < count; ++c) {
            if (!columns[c].figures)
                continue;
            const std::size_t shown =
                std::max(columns[c].widestCell, longestWord(columns[c].heading));
            const double need = kDigitWidth * static_cast<double>(shown) - kCellGap / 2.0;
            const auto least = static_cast<std::size_t>(std::ceil(need * dashes / room));
            if (padded[c] < least) {
                padded[c] = least;
                grew = true;
            }
        }
        if (sum(padded) > widest)
            return widths;
    }
    return padded;
}

} // namespace ostrel
