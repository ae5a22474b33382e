// SPDX-License-Identifier: GPL-3.0-or-later
#include "LatexTable.h"

#include "AlignedTable.h"
#include "EscapedText.h"
#include "LatexText.h"
#include "OutputBuffer.h"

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

constexpr CellStyle kCellStyle{LatexText::append, "", appendLatexFigure};

} // namespace

void LatexTable::write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                       const Ranking& ranking, const TableChoice& choice) {
    const AlignedTable table(set, statistics, ranking, choice, kCellStyle, {"", " & ", " \\\\\n"});
    OutputBuffer head;
    head.append("\\begin{tabular}{");
    for (const ShownColumn& column : table.columns())
        head.append(column->align == TableColumn::Align::Left ? 'l' : 'r');
    head.append("}\n\\toprule\n");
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
