// SPDX-License-Identifier: GPL-3.0-or-later
#include "LatexTable.h"

#include "AlignedTable.h"
#include "EscapedText.h"
#include "OutputBuffer.h"

#include <array>

namespace ostrel {
namespace {

// LaTeX's special characters, and "<", ">" and "|", which the default font encoding sets as
// other glyphs. "[" and "*" at the start of a row would be taken as arguments of the \\ or the
// rule before it, so they and "]" are braced. The Greek capital delta and the increment sign
// (the report's "∆") are not in pdflatex's default fonts: both become the mathematical \Delta.
constexpr std::array<EscapedText::Replacement, 18> kLatexText{{
    {"\\", "\\textbackslash{}"},
    {"#", "\\#"},
    {"$", "\\$"},
    {"%", "\\%"},
    {"&", "\\&"},
    {"_", "\\_"},
    {"{", "\\{"},
    {"}", "\\}"},
    {"~", "\\textasciitilde{}"},
    {"^", "\\textasciicircum{}"},
    {"<", "\\textless{}"},
    {">", "\\textgreater{}"},
    {"|", "\\textbar{}"},
    {"[", "{[}"},
    {"]", "{]}"},
    {"*", "{*}"},
    {"\u2206", "$\\Delta$"},
    {"\u0394", "$\\Delta$"},
}};

// In a figure the signs are mathematical: a minus rather than a hyphen, and "<" and ">" as
// relations.
constexpr std::array<EscapedText::Replacement, 3> kLatexFigure{{
    {"-", "$-$"},
    {"<", "$<$"},
    {">", "$>$"},
}};

void appendLatexText(OutputBuffer& out, std::string_view text) {
    EscapedText::append(out, text, kLatexText);
}

void appendLatexFigure(OutputBuffer& out, std::string_view figure) {
    EscapedText::append(out, figure, kLatexFigure);
}

} // namespace

void LatexTable::write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                       const Ranking& ranking) {
    static constexpr CellStyle kStyle{appendLatexText, "", appendLatexFigure};
    const AlignedTable table(set, statistics, ranking, kStyle, {"", " & ", " \\\\\n"});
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

} // namespace ostrel
