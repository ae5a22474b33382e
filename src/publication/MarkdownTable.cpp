// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/MarkdownTable.h"

#include "text/Utf8Text.h"
#include "writing/AlignedTable.h"
#include "writing/EscapedText.h"
#include "writing/OutputBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace ostrel {
namespace {

// A delimiter cell needs three characters (a colon and two dashes), so every cell of its
// column is padded to at least that.
constexpr std::size_t kNarrowestDelimiter = 3;

// A "|" would end the cell; the others would start emphasis, code, a link, HTML, an entity,
// pandoc's sub- and superscripts, mathematics or a citation. A backslash is escaped first of all,
// so that one ending a name cannot escape what follows.
constexpr std::array<EscapedText::Replacement, 14> kMarkdownText{{
    {"\\", "\\\\"},
    {"|", "\\|"},
    {"`", "\\`"},
    {"*", "\\*"},
    {"_", "\\_"},
    {"~", "\\~"},
    {"^", "\\^"},
    {"[", "\\["},
    {"]", "\\]"},
    {"<", "\\<"},
    {">", "\\>"},
    {"&", "\\&"},
    {"$", "\\$"},
    {"@", "\\@"},
}};

void appendMarkdownText(OutputBuffer& out, std::string_view text) {
    EscapedText::append(out, text, kMarkdownText);
}

// A heading that starts with the report's "∆" is written as TeX between dollars, which GitHub
// and pandoc show as mathematics, and pandoc hands on to pdflatex, whose fonts lack the sign.
// The whole heading goes inside: GitHub takes a dollar followed by a letter or digit for a
// plain one. It is upright, as the difference is set in papers; pandoc's HTML slants a \Delta
// outside \mathrm. The rest of such a heading is the criterion's name or label, of letters,
// digits and underscores.
constexpr std::string_view kDelta = "\u2206";
constexpr std::array<EscapedText::Replacement, 1> kMathName{{{"_", "\\_"}}};

void appendMarkdownHeading(OutputBuffer& out, std::string_view heading) {
    if (!heading.starts_with(kDelta)) {
        appendMarkdownText(out, heading);
        return;
    }
    out.append("$\\mathrm{\\Delta ");
    EscapedText::append(out, heading.substr(kDelta.size()), kMathName);
    out.append("}$");
}

// The figures' "<" and ">" open no markup in a table cell: they stay as the report writes them.
void appendMarkdownFigure(OutputBuffer& out, std::string_view figure) {
    out.append(figure);
}

// Dashes as wide as the column, with a colon on the side the column keeps to.
void appendDelimiter(OutputBuffer& out, const AlignedTable& table, std::size_t column) {
    const std::size_t dashes = table.width(column) - 1;
    const bool left = table.columns()[column]->align == TableColumn::Align::Left;
    if (left)
        out.append(':');
    out.append(dashes, '-');
    if (!left)
        out.append(':');
}

constexpr CellStyle kCellStyle{appendMarkdownText, "", appendMarkdownFigure, appendMarkdownHeading};

// pandoc gives a pipe table with a line wider than its 72 columns each column's share of the
// text width that the column's dashes have of them all, and wraps cells to fit. Figures do not
// wrap: where long names take most of the dashes, figures spill over into the next column. In
// such a table each figure column is padded until its share holds its widest figure or word of
// its heading, but for the half of the gap between cells it may take, in pandoc's PDF of a
// default article: 345 pt of text, cells 12 pt apart and characters taken as 5 pt wide, as
// digits are. A table with more figures than a page holds would need more than twice its width
// and is left as it is.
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

void shareOutForPandoc(AlignedTable& table) {
    const std::size_t count = table.columns().size();
    std::vector<std::size_t> widths;
    for (std::size_t c = 0; c < count; ++c)
        widths.push_back(table.width(c));
    // A line holds the cells, a blank on each side of each and a bar between and around them.
    if (sum(widths) + 3 * count + 1 <= kPandocColumns)
        return;
    const double room = kTextWidth - kCellGap * static_cast<double>(count - 1);
    const std::size_t widest = 2 * sum(widths);
    // Padding one column lowers the others' shares: each round pads them again, until none needs
    // more or the table has grown too wide.
    for (bool padded = true; padded;) {
        padded = false;
        const auto dashes = static_cast<double>(sum(widths));
        for (std::size_t c = 0; c < count; ++c) {
            if (table.columns()[c]->align != TableColumn::Align::Right)
                continue;
            const std::size_t shown =
                std::max(table.widestCell(c), longestWord(table.columns()[c].heading));
            const double need = kDigitWidth * static_cast<double>(shown) - kCellGap / 2.0;
            const auto least = static_cast<std::size_t>(std::ceil(need * dashes / room));
            if (widths[c] < least) {
                widths[c] = least;
                padded = true;
            }
        }
        if (sum(widths) > widest)
            return;
    }
    for (std::size_t c = 0; c < count; ++c)
        table.widen(c, widths[c]);
}

} // namespace

void MarkdownTable::write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                          const Ranking& ranking, const TableChoice& choice) {
    AlignedTable table(set, statistics, ranking, choice, kCellStyle,
                       {"| ", " | ", " |\n", kNarrowestDelimiter});
    shareOutForPandoc(table);
    OutputBuffer head;
    table.appendHeadings(head);
    table.appendLine(head, [&table](OutputBuffer& line, std::size_t column) {
        appendDelimiter(line, table, column);
    });
    OrderedRowWriter rows = table.rowWriter();
    // Nothing goes out before the writer has what it needs.
    out << head.text();
    rows.write(out);
}

const CellStyle& MarkdownTable::cellStyle() {
    return kCellStyle;
}

} // namespace ostrel
