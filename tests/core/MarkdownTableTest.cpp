// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/MarkdownTable.h"

#include "ModelSetFixture.h"
#include "model/Criterion.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "publication/LatexTable.h"
#include "text/Utf8Text.h"
#include "writing/TableExport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace ostrel {
namespace {

std::string markdown(const ModelSet& set, const Statistics& statistics, const Ranking& ranking = {},
                     const TableChoice& choice = {}) {
    std::ostringstream out;
    MarkdownTable::write(out, set, statistics, ranking, choice);
    return out.str();
}

// Every column a table of `ranking`'s kind can carry, as the machine tables do.
std::vector<ShownColumn> everyColumn(const ModelSet& set, const Ranking& ranking,
                                     const Statistics& statistics) {
    return TableColumn::shownIn(TableKind::of(ranking, set), statistics.criterion());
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

// The cells of a row without the blanks that pad them.
std::vector<std::string> trimmedCellsOf(const std::string& row) {
    std::vector<std::string> cells = cellsOf(row);
    for (std::string& cell : cells) {
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
    }
    return cells;
}

// The columns a paper prints, each to one number of decimals: two for the AIC and its
// difference, three for the weights (0.2242, 0.6094, 0.0825, 0.0015 in the report).
TEST(MarkdownTable, WorkedExampleInAPapersColumnsAndDecimals) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    EXPECT_EQ(markdown(set, statistics), "| Model |    AIC | $\\mathrm{\\Delta AIC}$ | weight |\n"
                                         "| :---- | -----: | --------------------: | -----: |\n"
                                         "| A1    | 204.00 |                  2.00 |  0.224 |\n"
                                         "| A2    | 202.00 |                  0.00 |  0.609 |\n"
                                         "| B1    | 206.00 |                  4.00 |  0.082 |\n"
                                         "| B2    | 206.00 |                  4.00 |  0.082 |\n"
                                         "| C1    | 214.00 |                 12.00 |  0.002 |\n");
}

TEST(MarkdownTable, RankedRowsCarryTheRankedColumns) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    const Ranking ranking = Ranking::bestFirst(set, statistics, 0.9);
    const std::vector<std::string> lines =
        linesOf(markdown(set, statistics, ranking, {everyColumn(set, ranking, statistics)}));
    ASSERT_EQ(lines.size(), 7u);
    // Ten columns make a line wider than pandoc's 72 characters: the figure columns are padded
    // for pandoc's shares of the width, and the cells stay in their columns.
    EXPECT_EQ(trimmedCellsOf(lines[0]),
              (std::vector<std::string>{"Model", "AIC", "$\\mathrm{\\Delta AIC}$", "weight", "ER",
                                        "log10 ER", "rank", "cum. weight", "in confidence set",
                                        "relative likelihood"}));
    EXPECT_TRUE(lines[1].starts_with("| :---- | ")) << lines[1];
    // Unless told their columns, ranked rows carry the cumulative weight and the confidence set
    // as well as a paper's columns.
    EXPECT_EQ(linesOf(markdown(set, statistics, ranking))[0],
              "| Model |    AIC | $\\mathrm{\\Delta AIC}$ | weight | cum. weight | "
              "in confidence set |");
    const std::vector<std::vector<std::string>> rows = {
        {"A2", "202.00", "0.00", "0.609", "1.00", "0.00", "1", "0.609", "yes", "1.000"},
        {"B1", "206.00", "4.00", "0.082", "7.39", "0.87", "3", "0.916", "yes", "0.135"},
        {"C1", "214.00", "12.00", "0.002", "403.43", "2.61", "5", "1.000", "no", "0.002"}};
    EXPECT_EQ(trimmedCellsOf(lines[2]), rows[0]);
    EXPECT_EQ(trimmedCellsOf(lines[4]), rows[1]);
    EXPECT_EQ(trimmedCellsOf(lines[6]), rows[2]);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), lines[0].size()) << line;
}

TEST(MarkdownTable, ThresholdFormsAndSigns) {
    ModelSet set = test::modelSet({-3.5, 20.0});
    const Statistics statistics = test::computed(set);
    const std::vector<std::string> lines = linesOf(markdown(set, statistics));
    ASSERT_EQ(lines.size(), 4u);
    // The difference's column is as wide as its heading, $\mathrm{\Delta AIC}$.
    const std::string pad(16, ' ');
    EXPECT_EQ(cellsOf(lines[2]),
              (std::vector<std::string>{"M1   ", "-3.50", pad + " 0.00", " 1.000"}));
    EXPECT_EQ(cellsOf(lines[3]),
              (std::vector<std::string>{"M2   ", "20.00", pad + "23.50", "<0.001"}));
}

// --digits N: N decimals for the values, differences and ratios and N + 1 for the weights in
// every row, tied models alike, and "<" before the smallest weight the decimals show.
TEST(MarkdownTable, DigitsSetEveryFigureColumn) {
    ModelSet set = test::namedModelSet({{"t1", 10.0}, {"t2", 10.0}, {"m3", 12.5}, {"m4", 30.0}});
    const Statistics statistics = test::computed(set);
    const Ranking ranking = Ranking::bestFirst(set, statistics);
    std::string error;
    const auto columns =
        TableColumn::named({"model", "aic", "delta_aic", "weight", "cumulative_weight",
                            "relative_likelihood", "evidence_ratio"},
                           TableKind::of(ranking, set), statistics.criterion(), error);
    ASSERT_TRUE(columns) << error;
    struct Case {
        int digits;
        std::vector<std::vector<std::string>> rows;
    };
    const Case cases[] = {
        {0,
         {{"t1", "10", "0", "0.4", "0.4", "1.0", "1"},
          {"t2", "10", "0", "0.4", "0.9", "1.0", "1"},
          {"m3", "13", "3", "0.1", "1.0", "0.3", "3"},
          {"m4", "30", "20", "<0.1", "1.0", "<0.1", "22026"}}},
        {2,
         {{"t1", "10.00", "0.00", "0.437", "0.437", "1.000", "1.00"},
          {"t2", "10.00", "0.00", "0.437", "0.875", "1.000", "1.00"},
          {"m3", "12.50", "2.50", "0.125", "1.000", "0.287", "3.49"},
          {"m4", "30.00", "20.00", "<0.001", "1.000", "<0.001", "22026.47"}}},
        {4,
         {{"t1", "10.0000", "0.0000", "0.43734", "0.43734", "1.00000", "1.0000"},
          {"t2", "10.0000", "0.0000", "0.43734", "0.87468", "1.00000", "1.0000"},
          {"m3", "12.5000", "2.5000", "0.12530", "0.99998", "0.28650", "3.4903"},
          {"m4", "30.0000", "20.0000", "0.00002", "1.00000", "0.00005", "22026.4658"}}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines =
            linesOf(markdown(set, statistics, ranking, {*columns, c.digits}));
        ASSERT_EQ(lines.size(), 6u) << c.digits;
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(trimmedCellsOf(lines[r + 2]), c.rows[r])
                << c.digits << " digits: " << lines[r + 2];
        // Right-aligned cells of one number of decimals put the points in one place.
        for (std::size_t line = 3; line < lines.size() && c.digits > 0; ++line)
            EXPECT_EQ(lines[line].find('.'), lines[2].find('.')) << lines[line];
    }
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
        const Statistics statistics = test::computed(set);
        const std::vector<std::string> lines = linesOf(markdown(set, statistics));
        ASSERT_EQ(lines.size(), 4u) << c.name;
        const std::vector<std::string> cells = cellsOf(lines[2]);
        ASSERT_EQ(cells.size(), 4u) << lines[2];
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
    const Statistics statistics = test::computed(set);
    const std::vector<std::string> lines =
        linesOf(markdown(set, statistics, Ranking::bestFirst(set, statistics, 0.95)));
    ASSERT_EQ(lines.size(), 102u);
    const std::size_t width = Utf8Text::length(lines[0]);
    for (const std::string& line : lines) {
        EXPECT_EQ(Utf8Text::length(line), width) << line;
        EXPECT_EQ(cellsOf(line).size(), 6u) << line;
    }
    EXPECT_EQ(trimmedCellsOf(lines.back())[1], "1000000.00") << lines.back();
    EXPECT_TRUE(lines.back().starts_with("| long\\|name\u00e9 | ")) << lines.back();
}

// Ranked by a criterion worked out from K: K and the criterion's column in place of the AIC,
// the headings naming it, and K's narrow column padded to its delimiter's three characters.
// The report's AICc values are 204.7059, 208.4615, 207.5, 208.6667 and 214.2222.
TEST(MarkdownTable, CriterionNamesTheHeadings) {
    ModelSet set;
    for (const auto& [name, aic, k] : {std::tuple{"A1", 204.0, 2.0},
                                       {"A2", 202.0, 6.0},
                                       {"B1", 206.0, 3.0},
                                       {"B2", 206.0, 4.0},
                                       {"C1", 214.0, 1.0}})
        set.add(name, aic, k);
    const Statistics statistics = test::computed(set, Criterion(Criterion::Kind::Aicc, 20.0));
    EXPECT_EQ(markdown(set, statistics),
              "| Model |   K |   AICc | $\\mathrm{\\Delta AICc}$ | weight |\n"
              "| :---- | --: | -----: | ---------------------: | -----: |\n"
              "| A1    |   2 | 204.71 |                   0.00 |  0.646 |\n"
              "| A2    |   6 | 208.46 |                   3.76 |  0.099 |\n"
              "| B1    |   3 | 207.50 |                   2.79 |  0.160 |\n"
              "| B2    |   4 | 208.67 |                   3.96 |  0.089 |\n"
              "| C1    |   1 | 214.22 |                   9.52 |  0.006 |\n");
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
    return set;
}

// The difference's heading is TeX mathematics as a whole, so that GitHub, pandoc's HTML and
// pandoc's PDF (pdflatex has no "\u2206") all show it; the values' heading stays text.
TEST(MarkdownTable, DifferenceHeadingIsMathematicsUnderEveryCriterion) {
    struct Case {
        Criterion criterion;
        // From the column after the model's to the difference's: a paper's table shows K and
        // the criterion worked out from it in place of the AIC.
        std::vector<std::string> headings;
    };
    const Case cases[] = {
        {Criterion(), {"AIC", "$\\mathrm{\\Delta AIC}$"}},
        {Criterion(Criterion::Kind::Aicc, 20.0), {"K", "AICc", "$\\mathrm{\\Delta AICc}$"}},
        {Criterion(Criterion::Kind::Bic, 20.0), {"K", "BIC", "$\\mathrm{\\Delta BIC}$"}},
        {Criterion(Criterion::Kind::Qaic, std::nullopt, 2.0),
         {"K", "QAIC", "$\\mathrm{\\Delta QAIC}$"}},
        {Criterion(Criterion::Kind::Qaicc, 20.0, 2.0), {"K", "QAICc", "$\\mathrm{\\Delta QAICc}$"}},
        {Criterion::labelled("WAIC"), {"WAIC", "$\\mathrm{\\Delta WAIC}$"}},
        {Criterion::labelled("BIC_x"), {"BIC\\_x", "$\\mathrm{\\Delta BIC\\_x}$"}},
    };
    for (const Case& c : cases) {
        const ModelSet set = setRankedBy(c.criterion);
        std::vector<std::string> cells =
            cellsOf(linesOf(markdown(set, test::computed(set, c.criterion)))[0]);
        ASSERT_GT(cells.size(), c.headings.size()) << c.criterion.name();
        cells.erase(cells.begin());
        cells.resize(c.headings.size());
        for (std::string& cell : cells)
            cell.erase(0, cell.find_first_not_of(' '));
        EXPECT_EQ(cells, c.headings) << c.criterion.name();
    }
}

// Told every column, the tables for people carry one for each of the machine tables' columns,
// so a column added to the one table reaches them all, whatever the criterion.
TEST(MarkdownTable, ColumnsAreThoseOfTheOtherTables) {
    for (const Criterion& criterion :
         {Criterion(), Criterion(Criterion::Kind::Aicc, 20.0),
          Criterion(Criterion::Kind::Qaic, std::nullopt, 2.0), Criterion::labelled("WAIC")}) {
        const ModelSet set = setRankedBy(criterion);
        const Statistics statistics = test::computed(set, criterion);
        for (const Ranking& ranking : {Ranking(), Ranking::bestFirst(set, statistics),
                                       Ranking::bestFirst(set, statistics, 0.5)}) {
            std::ostringstream tsv;
            TableExport::write(tsv, TableExport::Format::Tsv, set, statistics, ranking);
            const std::string tsvHeader = tsv.str().substr(0, tsv.str().find('\n'));
            const auto columns =
                static_cast<std::size_t>(std::count(tsvHeader.begin(), tsvHeader.end(), '\t') + 1);
            const std::vector<ShownColumn> all = everyColumn(set, ranking, statistics);
            const TableChoice every{all};
            EXPECT_EQ(cellsOf(linesOf(markdown(set, statistics, ranking, every))[0]).size(),
                      columns)
                << tsvHeader;
            std::ostringstream latex;
            LatexTable::write(latex, set, statistics, ranking, every);
            const std::string tabularLine = latex.str().substr(0, latex.str().find('\n'));
            EXPECT_EQ(tabularLine.size() - std::string("\\begin{tabular}{@{}@{}}").size(), columns)
                << tabularLine;
        }
    }
}

} // namespace
} // namespace ostrel
