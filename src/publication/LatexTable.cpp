// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/LatexTable.h"

#include "publication/LatexText.h"
#include "writing/AlignedTable.h"
#include "writing/EscapedText.h"
#include "writing/OutputBuffer.h"

#include <algorithm>
#include <array>

namespace ostrel {
namespace {

// In a figure the signs are mathematical: a minus rather than a hyphen, and "<" and ">" as
// relations.
constexpr std::array<EscapedText::Replacement, 3> kLatexFigure{{
    {"-", "$-$"},
    {"<", "$<$"},
    {">", "$>$"},
}};

void appendLatexFigure(OutputBuffer& out, std::string_view figure) {
    EscapedText::append(out, figure, kLatexFigure);
}

// Headings this short ("ln L", "log10 ER") are no wider than the figures below them, such as
// 1234.56, and stay on one line.
constexpr std::size_t kFigureLength = 8;

// A longer heading of more than one word is set on two lines, parted at the blank that makes the
// longer of them the shortest, so that a heading is no wider than its column's figures need: a
// table of a paper's columns then fits the text width of a default article.
void appendLatexHeading(OutputBuffer& out, std::string_view heading) {
    if (heading.size() <= kFigureLength) {
        LatexText::append(out, heading);
        return;
    }
    std::size_t best = std::string_view::npos;
    for (std::size_t blank = heading.find(' '); blank != std::string_view::npos;
         blank = heading.find(' ', blank + 1)) {
        const auto longer = [&](std::size_t at) { return std::max(at, heading.size() - at - 1); };
        if (best == std::string_view::npos || longer(blank) < longer(best))
            best = blank;
    }
    if (best == std::string_view::npos) {
        LatexText::append(out, heading);
        return;
    }
    out.append("\\begin{tabular}[b]{@{}c@{}}");
    LatexText::append(out, heading.substr(0, best));
    out.append("\\\\ ");
    LatexText::append(out, heading.substr(best + 1));
    out.append("\\end{tabular}");
}

constexpr CellStyle kCellStyle{LatexText::append, "", appendLatexFigure, appendLatexHeading};

} // namespace

void LatexTable::write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                       const Ranking& ranking, const TableChoice& choice) {
    const AlignedTable table(set, statistics, ranking, choice, kCellStyle, {"", " & ", " \\\\\n"});
    OutputBuffer head;
    // No space before the first column or after the last, as booktabs' tables are set.
    head.append("\\begin{tabular}{@{}");
    for (const ShownColumn& column : table.columns())
        head.append(column->align == TableColumn::Align::Left ? 'l' : 'r');
    head.append("@{}}\n\\toprule\n");
    table.appendHeadings(head);
    head.append("\\midrule\n");
    OrderedRowWriter rows = table.rowWriter();
    // Nothing goes out before the writer has what it needs.
    out << head.text();
    rows.write(out);
    out << "\\bottomrule\n\\end{tabular}\n";
}

const CellStyle& LatexTable::cellStyle() {
    return kCellStyle;
}

} // namespace ostrel
