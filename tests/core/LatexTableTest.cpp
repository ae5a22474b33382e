// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/LatexTable.h"

#include "ModelSetFixture.h"
#include "model/Criterion.h"
#include "model/Ranking.h"
#include "model/Statistics.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace ostrel {
namespace {

// Writes one table to a string. The default Ranking and TableChoice give the unranked table with
// its default columns.
std::string latex(const ModelSet& set, const Statistics& statistics, const Ranking& ranking = {},
                  const TableChoice& choice = {}) {
    std::ostringstream out;
    LatexTable::write(out, set, statistics, ranking, choice);
    return out.str();
}

TEST(LatexTable, WorkedExampleWithBooktabsRules) {
    // Rows keep the set's order, not the ranking: A2, the best, is second. Each cell is padded to
    // its column's width so the source lines up, and the rule commands need the booktabs package.
    // Worked weight for A2: 1/(1 + e^-1 + 2e^-2 + e^-6) = 0.609.
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    EXPECT_EQ(latex(set, statistics), "\\begin{tabular}{@{}lrrr@{}}\n"
                                      "\\toprule\n"
                                      "Model &    AIC & $\\Delta$AIC & weight \\\\\n"
                                      "\\midrule\n"
                                      "A1    & 204.00 &        2.00 &  0.224 \\\\\n"
                                      "A2    & 202.00 &        0.00 &  0.609 \\\\\n"
                                      "B1    & 206.00 &        4.00 &  0.082 \\\\\n"
                                      "B2    & 206.00 &        4.00 &  0.082 \\\\\n"
                                      "C1    & 214.00 &       12.00 &  0.002 \\\\\n"
                                      "\\bottomrule\n"
                                      "\\end{tabular}\n");
}

TEST(LatexTable, RankedColumnsAndMathematicalSigns) {
    // Worked: a difference of 23.5 gives M2 a weight near 8e-6, shown as $<$0.001. Its evidence
    // ratio is e^11.75, about 127000, shown as $>$99999. Its log10 ratio is 23.5 / (2 ln 10) =
    // 5.10, and -3.5 is set with a mathematical minus.
    ModelSet set = test::modelSet({-3.5, 20.0});
    const Statistics statistics = test::computed(set);
    // M1's weight, 1.000, reaches 0.5 alone, so M2 falls outside the confidence set.
    const Ranking ranking = Ranking::bestFirst(set, statistics, 0.5);
    const std::vector<ShownColumn> every =
        TableColumn::shownIn(TableKind::of(ranking, set), statistics.criterion());
    EXPECT_EQ(latex(set, statistics, ranking, {every}),
              "\\begin{tabular}{@{}lrrrrrrrlr@{}}\n"
              "\\toprule\n"
              // A heading of more words is set on two lines, parted where they are most even,
              // unless it is as short as a figure.
              "Model &     AIC & $\\Delta$AIC &   weight &       ER & log10 ER & rank & "
              "\\begin{tabular}[b]{@{}c@{}}cum.\\\\ weight\\end{tabular} & "
              "\\begin{tabular}[b]{@{}c@{}}in confidence\\\\ set\\end{tabular} & "
              "\\begin{tabular}[b]{@{}c@{}}relative\\\\ likelihood\\end{tabular} \\\\\n"
              "\\midrule\n"
              "M1    & $-$3.50 &        0.00 &    1.000 &     1.00 &     0.00 &    1 & " +
                  std::string(48, ' ') + "1.000 & yes" + std::string(57, ' ') + "& " +
                  std::string(56, ' ') +
                  "1.000 \\\\\n"
                  "M2    &   20.00 &       23.50 & $<$0.001 & $>$99999 &     5.10 &    2 & " +
                  std::string(48, ' ') + "1.000 & no" + std::string(58, ' ') + "& " +
                  std::string(53, ' ') +
                  "$<$0.001 \\\\\n"
                  "\\bottomrule\n"
                  "\\end{tabular}\n");
}

// Values ranked under a label are headed by it, escaped like a name.
TEST(LatexTable, LabelHeadsTheValues) {
    ModelSet set = test::modelSet({-3.5, 20.0});
    // The label's underscore is escaped in both headings, and the difference column widens to fit
    // its longer heading.
    const Statistics statistics = test::computed(set, Criterion::labelled("BIC_x"));
    EXPECT_EQ(latex(set, statistics), "\\begin{tabular}{@{}lrrr@{}}\n"
                                      "\\toprule\n"
                                      "Model &  BIC\\_x & $\\Delta$BIC\\_x &   weight \\\\\n"
                                      "\\midrule\n"
                                      "M1    & $-$3.50 &           0.00 &    1.000 \\\\\n"
                                      "M2    &   20.00 &          23.50 & $<$0.001 \\\\\n"
                                      "\\bottomrule\n"
                                      "\\end{tabular}\n");
}

TEST(LatexTable, SpecialCharactersInNamesAreEscaped) {
    struct Case {
        std::string name;
        std::string cell;
    };
    // Characters special to LaTeX become escapes or text commands, and ~ becomes $\sim$. Brackets
    // and asterisks are braced, so a cell that opens a row is not read as the optional argument or
    // star of the preceding \\.
    const Case cases[] = {
        {"a\\b", "a\\textbackslash{}b"},
        {"#1", "\\#1"},
        {"$5", "\\$5"},
        {"50%", "50\\%"},
        {"x&y", "x\\&y"},
        {"m_1", "m\\_1"},
        {"{a}", "\\{a\\}"},
        {"y ~ x1 + x2", "y $\\sim$ x1 + x2"},
        {"x^2", "x\\textasciicircum{}2"},
        {"<a|b>", "\\textless{}a\\textbar{}b\\textgreater{}"},
        {"\u2206AIC", "$\\Delta$AIC"},
        {"\u0394x", "$\\Delta$x"},
        {"caf\u00e9", "caf\u00e9"},
        {"t\tab", "t ab"},
        {"[l](u)", "{[}l{]}(u)"},
        {"*b*", "{*}b{*}"},
        // What the T1 encoding sets passes as it is.
        {"\u00f0\u0142\u20ac\u201e\u00b5\u2013", "\u00f0\u0142\u20ac\u201e\u00b5\u2013"},
        // Greek letters and the signs of formulas as mathematics.
        {"\u03b2\u03c3\u03a9", "$\\beta$$\\sigma$$\\Omega$"},
        {"a\u2212b\u2264c\u2265d\u223ce", "a$-$b$\\leq$c$\\geq$d$\\sim$e"},
        // Every other character as its code point: controls, separators, direction marks, the
        // replacement character an invalid byte became, characters beyond T1.
        {"a\x01"
         "b",
         "a\\textlangle{}U+0001\\textrangle{}b"},
        {"del\x7f", "del\\textlangle{}U+007F\\textrangle{}"},
        {"c1\u0085", "c1\\textlangle{}U+0085\\textrangle{}"},
        {"l\u2028p\u2029",
         "l\\textlangle{}U+2028\\textrangle{}p\\textlangle{}U+2029\\textrangle{}"},
        {"\u202egnp", "\\textlangle{}U+202E\\textrangle{}gnp"},
        {"bad\ufffd", "bad\\textlangle{}U+FFFD\\textrangle{}"},
        {"\u0416\U0001F600",
         "\\textlangle{}U+0416\\textrangle{}\\textlangle{}U+1F600\\textrangle{}"},
        {"e\u0301", "e\\textlangle{}U+0301\\textrangle{}"},
    };
    // Each name is added first with AIC 1 beside M2, so its row follows \midrule directly. The
    // space that must follow the escaped cell shows nothing else was appended to it, since cells
    // are padded with blanks before the next &.
    for (const Case& c : cases) {
        ModelSet set = test::namedModelSet({{c.name, 1}, {"M2", 2}});
        const Statistics statistics = test::computed(set);
        const std::string table = latex(set, statistics);
        EXPECT_NE(table.find("\\midrule\n" + c.cell + " "), std::string::npos) << c.name << "\n"
                                                                               << table;
    }
}

} // namespace
} // namespace ostrel
