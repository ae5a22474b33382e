// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/MarkdownTable.h"

#include "publication/PandocColumns.h"
#include "writing/AlignedTable.h"
#include "writing/EscapedText.h"
#include "writing/OutputBuffer.h"

#include <algorithm>
#include <array>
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

// Each figure column padded as pandoc needs to keep its figures in it.
void shareOutForPandoc(AlignedTable& table) {
    std::vector<PandocColumns::Column> columns;
    for (std::size_t c = 0; c < table.columns().size(); ++c)
        columns.push_back({table.width(c), table.widestCell(c), table.columns()[c].heading,
                           table.columns()[c]->align == TableColumn::Align::Right});
    const std::vector<std::size_t> widths = PandocColumns::widths(columns);
    for (std::size_t c = 0; c < widths.size(); ++c)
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
