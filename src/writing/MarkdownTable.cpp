// SPDX-License-Identifier: GPL-3.0-or-later
#include "MarkdownTable.h"

#include "AlignedTable.h"
#include "EscapedText.h"
#include "OutputBuffer.h"

#include <algorithm>
#include <array>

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

} // namespace

void MarkdownTable::write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                          const Ranking& ranking) {
    static constexpr CellStyle kStyle{appendMarkdownText, "", appendMarkdownFigure};
    const AlignedTable table(set, statistics, ranking, kStyle,
                             {"| ", " | ", " |\n", kNarrowestDelimiter});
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

} // namespace ostrel
