// SPDX-License-Identifier: GPL-3.0-or-later
#include "MarkdownTable.h"

#include "Criterion.h"
#include "LatexTable.h"
#include "ModelSetFixture.h"
#include "Ranking.h"
#include "Statistics.h"
#include "TableExport.h"
#include "Utf8Text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace ostrel {
namespace {

std::string markdown(const ModelSet& set, const Ranking& ranking = {}) {
    std::ostringstream out;
    MarkdownTable::write(out, set, ranking);
    return out.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The cells of a pipe-table row as GitHub splits it: at every "|" that no backslash escapes, a
// backslash escaping whatever character follows it.
std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i < row.size(); ++i) {
        if (row[i] == '\\' && i + 1 < row.size()) {
            cell += row.substr(i, 2);
            ++i;
        } else if (row[i] == '|') {
            cells.push_back(cell.substr(1, cell.size() - 2));
            cell.clear();
        } else {
            cell += row[i];
        }
    }
    return cells;
}

TEST(MarkdownTable, WorkedExampleInTheReportsForms) {
    ModelSet set = test::workedExample();
    ASSERT_TRUE(computeStatistics(set));
    EXPECT_EQ(markdown(set),
              "| Model |    AIC | $\\Delta\\mathrm{AIC}$ | weight |     ER | log10 ER |\n"
              "| :---- | -----: | -------------------: | -----: | -----: | -------: |\n"
              "| A1    | +204.0 |                  2.0 | 0.2242 |   2.72 |   0.4343 |\n"
              "| A2    | +202.0 |                  0.0 | 0.6094 |    1.0 |      0.0 |\n"
              "| B1    | +206.0 |                  4.0 | 0.0825 |   7.39 |   0.8686 |\n"
              "| B2    | +206.0 |                  4.0 | 0.0825 |   7.39 |   0.8686 |\n"
              "| C1    | +214.0 |                 12.0 | 0.0015 | 403.43 |   2.6058 |\n");
}

TEST(MarkdownTable, RankedRowsCarryTheRankedColumns) {
    ModelSet set = test::workedExample();
    ASSERT_TRUE(computeStatistics(set));
    const std::vector<std::string> lines = linesOf(markdown(set, Ranking::byAic(set, 0.9)));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "| Model |    AIC | $\\Delta\\mathrm{AIC}$ | weight |     ER | log10 ER | "
                        "rank | cumulative weight | in confidence set | relative likelihood |");
    EXPECT_EQ(lines[1], "| :---- | -----: | -------------------: | -----: | -----: | -------: | "
                        "---: | ----------------: | :---------------- | ------------------: |");
    EXPECT_EQ(lines[2], "| A2    | +202.0 |                  0.0 | 0.6094 |    1.0 |      0.0 | "
                        "   1 |            0.6094 | yes               |                 1.0 |");
    EXPECT_EQ(lines[4], "| B1    | +206.0 |                  4.0 | 0.0825 |   7.39 |   0.8686 | "
                        "   3 |             0.916 | yes               |              0.1353 |");
    EXPECT_EQ(lines[6], "| C1    | +214.0 |                 12.0 | 0.0015 | 403.43 |   2.6058 | "
                        "   5 |               1.0 | no                |              0.0025 |");
}

TEST(MarkdownTable, ThresholdFormsAndSigns) {
    ModelSet set = test::modelSet({-3.5, 20.0});
    ASSERT_TRUE(computeStatistics(set));
    const std::vector<std::string> lines = linesOf(markdown(set));
    ASSERT_EQ(lines.size(), 4u);
    // The difference's column is as wide as its heading, $\Delta\mathrm{AIC}$.
    const std::string pad(16, ' ');
    EXPECT_EQ(cellsOf(lines[2]), (std::vector<std::string>{"M1   ", " -3.5", pad + " 0.0", "   1.0",
                                                           "   1.0", "     0.0"}));
    EXPECT_EQ(cellsOf(lines[3]), (std::vector<std::string>{"M2   ", "+20.0", pad + "23.5", "<.0001",
                                                           ">99999", "   5.103"}));
}

// Names that would break the row or start markup come through whole, cell for cell.
TEST(MarkdownTable, NamesAreEscaped) {
    struct Case {
        std::string name;
        std::string cell;
    };
    const Case cases[] = {
        {"a|b", "a\\|b"},
        {"a\\", "a\\\\"},
        {"a\\|b", "a\\\\\\|b"},
        {"*x*", "\\*x\\*"},
        {"_y_", "\\_y\\_"},
        {"`c`", "\\`c\\`"},
        {"~s~", "\\~s\\~"},
        {"[l](u)", "\\[l\\](u)"},
        {"<b>", "\\<b\\>"},
        {"&amp;", "\\&amp;"},
        {"$x$", "\\$x\\$"},
        {"@key", "\\@key"},
        {"x^2", "x\\^2"},
        {"t\tab", "t ab"},
        {"\u00e9\u2206", "\u00e9\u2206"},
        {"y ~ x + z", "y \\~ x + z"},
    };
    for (const Case& c : cases) {
        ModelSet set = test::namedModelSet({{c.name, 1}, {"M2", 2}});
        ASSERT_TRUE(computeStatistics(set));
        const std::vector<std::string> lines = linesOf(markdown(set));
        ASSERT_EQ(lines.size(), 4u) << c.name;
        const std::vector<std::string> cells = cellsOf(lines[2]);
        ASSERT_EQ(cells.size(), 6u) << lines[2];
        EXPECT_EQ(cells[0].substr(0, c.cell.size()), c.cell) << c.name;
        EXPECT_EQ(cells[0].find_first_not_of(' ', c.cell.size()), std::string::npos) << c.name;
    }
}

// However wide its cells, every line of the table has the same columns at the same places.
TEST(MarkdownTable, NinetyNineModelsLineUp) {
    std::vector<double> aics;
    for (int i = 0; i < 99; ++i)
        aics.push_back(1000.0 + (i * 37 % 101) * 0.37);
    ModelSet set = test::modelSet(aics);
    set.add("long|name\u00e9", 1e6);
    ASSERT_TRUE(computeStatistics(set));
    const std::vector<std::string> lines = linesOf(markdown(set, Ranking::byAic(set, 0.95)));
    ASSERT_EQ(lines.size(), 102u);
    const std::size_t width = Utf8Text::length(lines[0]);
    for (const std::string& line : lines) {
        EXPECT_EQ(Utf8Text::length(line), width) << line;
        EXPECT_EQ(cellsOf(line).size(), 10u) << line;
    }
    EXPECT_TRUE(lines.back().starts_with("| long\\|name\u00e9 | +1000000.0 |")) << lines.back();
}

// Ranked by a criterion worked out from K: K and the criterion's column after the AIC, the
// headings naming it, and K's narrow column padded to its delimiter's three characters.
TEST(MarkdownTable, CriterionNamesTheHeadings) {
    ModelSet set;
    for (const auto& [name, aic, k] : {std::tuple{"A1", 204.0, 2.0},
                                       {"A2", 202.0, 6.0},
                                       {"B1", 206.0, 3.0},
                                       {"B2", 206.0, 4.0},
                                       {"C1", 214.0, 1.0}})
        set.add(name, aic, k);
    ASSERT_TRUE(computeStatistics(set, Criterion(Criterion::Kind::Aicc, 20.0)));
    EXPECT_EQ(markdown(set),
              "| Model |    AIC |   K |      AICc | $\\Delta\\mathrm{AICc}$ | weight |     ER | "
              "log10 ER |\n"
              "| :---- | -----: | --: | --------: | --------------------: | -----: | -----: | "
              "-------: |\n"
              "| A1    | +204.0 |   2 | +204.7059 |                   0.0 | 0.6465 |    1.0 | "
              "     0.0 |\n"
              "| A2    | +202.0 |   6 | +208.4615 |                3.7557 | 0.0989 |   6.54 | "
              "  0.8155 |\n"
              "| B1    | +206.0 |   3 |    +207.5 |                2.7941 | 0.1599 |   4.04 | "
              "  0.6067 |\n"
              "| B2    | +206.0 |   4 | +208.6667 |                3.9608 | 0.0892 |   7.25 | "
              "  0.8601 |\n"
              "| C1    | +214.0 |   1 | +214.2222 |                9.5163 | 0.0055 | 116.53 | "
              "  2.0664 |\n");
}

// A set with K and the criteria it can be ranked by, for the column counts: the AIC, one worked
// out from K, and values ranked under a label.
ModelSet setRankedBy(const Criterion& criterion) {
    ModelSet set;
    if (criterion.isComputed()) {
        set.add("M1", 4, 1);
        set.add("M2", 2, 3);
        set.add("M3", 3, 2);
    } else {
        set = test::modelSet({4, 2, 3});
    }
    EXPECT_TRUE(computeStatistics(set, criterion));
    return set;
}

// The difference's heading is TeX mathematics as a whole, so that GitHub, pandoc's HTML and
// pandoc's PDF (pdflatex has no "\u2206") all show it; the values' heading stays text.
TEST(MarkdownTable, DifferenceHeadingIsMathematicsUnderEveryCriterion) {
    struct Case {
        Criterion criterion;
        std::vector<std::string> headings; // from the values' column to the difference's
    };
    const Case cases[] = {
        {Criterion(), {"AIC", "$\\Delta\\mathrm{AIC}$"}},
        {Criterion(Criterion::Kind::Aicc, 20.0), {"AIC", "K", "AICc", "$\\Delta\\mathrm{AICc}$"}},
        {Criterion(Criterion::Kind::Bic, 20.0), {"AIC", "K", "BIC", "$\\Delta\\mathrm{BIC}$"}},
        {Criterion(Criterion::Kind::Qaic, std::nullopt, 2.0),
         {"AIC", "K", "QAIC", "$\\Delta\\mathrm{QAIC}$"}},
        {Criterion(Criterion::Kind::Qaicc, 20.0, 2.0),
         {"AIC", "K", "QAICc", "$\\Delta\\mathrm{QAICc}$"}},
        {Criterion::labelled("WAIC"), {"WAIC", "$\\Delta\\mathrm{WAIC}$"}},
        {Criterion::labelled("BIC_x"), {"BIC\\_x", "$\\Delta\\mathrm{BIC\\_x}$"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> cells = cellsOf(linesOf(markdown(setRankedBy(c.criterion)))[0]);
        ASSERT_GT(cells.size(), c.headings.size()) << c.criterion.name();
        cells.erase(cells.begin());
        cells.resize(c.headings.size());
        for (std::string& cell : cells)
            cell.erase(0, cell.find_first_not_of(' '));
        EXPECT_EQ(cells, c.headings) << c.criterion.name();
    }
}

// The tables for people carry a column for each of the machine tables' columns, so a column
// added to the one table reaches them all, whatever the criterion.
TEST(MarkdownTable, ColumnsAreThoseOfTheOtherTables) {
    for (const Criterion& criterion :
         {Criterion(), Criterion(Criterion::Kind::Aicc, 20.0),
          Criterion(Criterion::Kind::Qaic, std::nullopt, 2.0), Criterion::labelled("WAIC")}) {
        const ModelSet set = setRankedBy(criterion);
        for (const Ranking& ranking : {Ranking(), Ranking::byAic(set), Ranking::byAic(set, 0.5)}) {
            std::ostringstream tsv;
            TableExport::write(tsv, TableExport::Format::Tsv, set, ranking);
            const std::string tsvHeader = tsv.str().substr(0, tsv.str().find('\n'));
            const auto columns =
                static_cast<std::size_t>(std::count(tsvHeader.begin(), tsvHeader.end(), '\t') + 1);
            EXPECT_EQ(cellsOf(linesOf(markdown(set, ranking))[0]).size(), columns) << tsvHeader;
            std::ostringstream latex;
            LatexTable::write(latex, set, ranking);
            const std::string tabularLine = latex.str().substr(0, latex.str().find('\n'));
            EXPECT_EQ(tabularLine.size() - std::string("\\begin{tabular}{}").size(), columns)
                << tabularLine;
        }
    }
}

} // namespace
} // namespace ostrel
