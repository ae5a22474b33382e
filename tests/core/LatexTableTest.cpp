// SPDX-License-Identifier: GPL-3.0-or-later
#include "LatexTable.h"

#include "Criterion.h"
#include "ModelSetFixture.h"
#include "Ranking.h"
#include "Statistics.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace ostrel {
namespace {

std::string latex(const ModelSet& set, const Ranking& ranking = {}) {
    std::ostringstream out;
    LatexTable::write(out, set, ranking);
    return out.str();
}

TEST(LatexTable, WorkedExampleWithBooktabsRules) {
    ModelSet set = test::workedExample();
    ASSERT_TRUE(computeStatistics(set));
    EXPECT_EQ(latex(set), "\\begin{tabular}{lrrrrr}\n"
                          "\\toprule\n"
                          "Model &    AIC & $\\Delta$AIC & weight &     ER & log10 ER \\\\\n"
                          "\\midrule\n"
                          "A1    & +204.0 &         2.0 & 0.2242 &   2.72 &   0.4343 \\\\\n"
                          "A2    & +202.0 &         0.0 & 0.6094 &    1.0 &      0.0 \\\\\n"
                          "B1    & +206.0 &         4.0 & 0.0825 &   7.39 &   0.8686 \\\\\n"
                          "B2    & +206.0 &         4.0 & 0.0825 &   7.39 &   0.8686 \\\\\n"
                          "C1    & +214.0 &        12.0 & 0.0015 & 403.43 &   2.6058 \\\\\n"
                          "\\bottomrule\n"
                          "\\end{tabular}\n");
}

TEST(LatexTable, RankedColumnsAndMathematicalSigns) {
    ModelSet set = test::modelSet({-3.5, 20.0});
    ASSERT_TRUE(computeStatistics(set));
    EXPECT_EQ(latex(set, Ranking::byAic(set, 0.5)),
              "\\begin{tabular}{lrrrrrrrlr}\n"
              "\\toprule\n"
              "Model &    AIC & $\\Delta$AIC &   weight &       ER & log10 ER & rank & "
              "cumulative weight & in confidence set & relative likelihood \\\\\n"
              "\\midrule\n"
              "M1    & $-$3.5 &         0.0 &      1.0 &      1.0 &      0.0 &    1 & "
              "              1.0 & yes               &                 1.0 \\\\\n"
              "M2    &  +20.0 &        23.5 & $<$.0001 & $>$99999 &    5.103 &    2 & "
              "              1.0 & no                &            $<$.0001 \\\\\n"
              "\\bottomrule\n"
              "\\end{tabular}\n");
}

// Values ranked under a label are headed by it, escaped like a name.
TEST(LatexTable, LabelHeadsTheValues) {
    ModelSet set = test::modelSet({-3.5, 20.0});
    ASSERT_TRUE(computeStatistics(set, Criterion::labelled("BIC_x")));
    EXPECT_EQ(latex(set),
              "\\begin{tabular}{lrrrrr}\n"
              "\\toprule\n"
              "Model & BIC\\_x & $\\Delta$BIC\\_x &   weight &       ER & log10 ER \\\\\n"
              "\\midrule\n"
              "M1    & $-$3.5 &            0.0 &      1.0 &      1.0 &      0.0 \\\\\n"
              "M2    &  +20.0 &           23.5 & $<$.0001 & $>$99999 &    5.103 \\\\\n"
              "\\bottomrule\n"
              "\\end{tabular}\n");
}

TEST(LatexTable, SpecialCharactersInNamesAreEscaped) {
    struct Case {
        std::string name;
        std::string cell;
    };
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
    for (const Case& c : cases) {
        ModelSet set = test::namedModelSet({{c.name, 1}, {"M2", 2}});
        ASSERT_TRUE(computeStatistics(set));
        const std::string table = latex(set);
        EXPECT_NE(table.find("\\midrule\n" + c.cell + " "), std::string::npos) << c.name << "\n"
                                                                               << table;
    }
}

} // namespace
} // namespace ostrel
