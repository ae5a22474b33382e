// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/SummaryTableWriter.h"

#include "CaseName.h"
#include "ModelSetFixture.h"
#include "averaging/AveragedEstimate.h"
#include "averaging/AveragingTables.h"
#include "averaging/ModelTerms.h"
#include "averaging/VariableImportance.h"
#include "model/Statistics.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace ostrel {
namespace {

using TableFormat = SummaryTableWriter::Format;

// The documentation's worked example (A1 204, A2 202, B1 206, B2 206, C1 214) with two
// parameters, each held by three models, and the terms of their formulas, which one model alone
// holds the interaction of: every averaging table is written from these.
struct AveragingFixture {
    // One weight per model, in the worked example's order, filled from its Statistics in the
    // constructor.
    std::vector<double> weights;
    // Entry i belongs to model i. Age is present where formula i names it (models 1, 2 and 4), and
    // kEmpty marks a model without the parameter.
    std::vector<double> age{0.52, 0.48, kEmpty, 0.61, kEmpty};
    std::vector<double> ageErrors{0.11, 0.10, kEmpty, 0.15, kEmpty};
    std::vector<double> sex{kEmpty, -1.2, -0.9, -1.5, kEmpty};
    std::vector<double> sexErrors{kEmpty, 0.4, 0.35, 0.5, kEmpty};
    ModelTerms terms;

    // NaN marks a model that does not hold a parameter.
    static constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();

    AveragingFixture() {
        const ModelSet set = test::workedExample();
        const Statistics statistics = test::computed(set);
        for (std::size_t i = 0; i < set.count(); ++i)
            weights.push_back(statistics.weight(i));
        // The formulas follow the models' order, so formula i and weights[i] describe the same
        // model; "1" holds no term.
        for (const char* formula : {"age", "age + sex", "sex", "age + sex + age:sex", "1"})
            terms.addFormula(formula);
    }

    // ofEach returns a variant. std::get takes the vector alternative for granted and throws
    // std::bad_variant_access if the fixture's data ever yields the other one.
    std::vector<AveragedEstimate> averages(const AveragingOptions& options = {}) const {
        const std::vector<ParameterColumns> parameters{
            {"b_age", "\"b_age\"", "\"se_age\"", age, ageErrors},
            {"b_sex", "\"b_sex\"", "\"se_sex\"", sex, sexErrors}};
        return std::get<std::vector<AveragedEstimate>>(AveragedEstimate::ofEach(
            weights, parameters, options, [](std::size_t model) { return model + 2; }));
    }
};

// Renders one table in one format and returns the text.
std::string written(TableFormat format, const SummaryTable& table) {
    std::ostringstream out;
    SummaryTableWriter::write(out, format, table);
    return out.str();
}

// Read in binary mode so CR LF bytes are compared as written. A missing file gives an empty
// string, so the comparison fails instead of crashing.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A label for the test name, a format, and the extension its golden files carry.
struct GoldenTable {
    const char* label;
    TableFormat format;
    const char* extension;
};

class SummaryTableGoldenTest : public testing::TestWithParam<GoldenTable> {};

// Each output in each format, byte for byte as the files that tests/core/check-averaging-tables.py
// also parses, typesets and renders.
TEST_P(SummaryTableGoldenTest, WritesTheFixtureAsTheGoldenFiles) {
    const GoldenTable& g = GetParam();
    const AveragingFixture fixture;
    const std::string folder = std::string(OSTREL_AVERAGING_TABLES_DIR) + "/";
    const std::vector<AveragedEstimate> averages = fixture.averages();
    // Both tables are built with default options and the criterion "AIC", then compared byte for
    // byte with the golden files.
    EXPECT_EQ(written(g.format, AveragingTables::averages(averages, {}, "AIC")),
              fileText(folder + "averages." + g.extension));
    const VariableImportance importance(fixture.weights, fixture.terms);
    EXPECT_EQ(written(g.format, AveragingTables::importance(importance, "AIC")),
              fileText(folder + "importance." + g.extension));
}

INSTANTIATE_TEST_SUITE_P(Formats, SummaryTableGoldenTest,
                         testing::Values(GoldenTable{"text", TableFormat::Text, "txt"},
                                         GoldenTable{"tsv", TableFormat::Tsv, "tsv"},
                                         GoldenTable{"csv", TableFormat::Csv, "csv"},
                                         GoldenTable{"json", TableFormat::Json, "json"},
                                         GoldenTable{"markdown", TableFormat::Markdown, "md"},
                                         GoldenTable{"latex", TableFormat::Latex, "tex"}),
                         test::byLabel);

// The heading says the criterion, the level and the formula.
TEST(AveragingTables, HeadingSaysLevelAndFormula) {
    const AveragingFixture fixture;
    struct Heading {
        AveragingOptions options;
        const char* criterion;
        std::vector<std::string> lines;
    };
    // Each case pairs a formula and a level with a criterion; 0.999 shows as "99.9%", and the old
    // formula names a different equation than the revised one.
    const Heading cases[] = {
        {{StandardErrorFormula::Revised, 0.95},
         "AICc",
         {"Model-averaged estimates over the AICc weights",
          "95% limits; unconditional SE by the revised formula, Burnham and Anderson (2002) eq. "
          "6.12"}},
        {{StandardErrorFormula::Old, 0.9},
         "WAIC",
         {"Model-averaged estimates over the WAIC weights",
          "90% limits; unconditional SE by the old formula, Burnham and Anderson (2002) eq. "
          "4.9"}},
        {{StandardErrorFormula::Revised, 0.999},
         "AIC",
         {"Model-averaged estimates over the AIC weights",
          "99.9% limits; unconditional SE by the revised formula, Burnham and Anderson (2002) "
          "eq. 6.12"}},
    };
    for (const Heading& c : cases)
        EXPECT_EQ(AveragingTables::averages(fixture.averages(c.options), c.options, c.criterion)
                      .heading(),
                  c.lines);
}

// Terms held by equally many models need no warning; the text says nothing under the table.
TEST(AveragingTables, NoNoteWhenEveryTermIsHeldByEquallyManyModels) {
    // Weights 0.5, 0.25, 0.125 and 0.125 on a, b, a + b and 1. Term a sums 0.5 + 0.125 = 0.625 and
    // b sums 0.25 + 0.125 = 0.375, each over two models, so no note is written. The intercept-only
    // model adds no row.
    ModelTerms terms;
    for (const char* formula : {"a", "b", "a + b", "1"})
        terms.addFormula(formula);
    const SummaryTable table = AveragingTables::importance(
        VariableImportance(std::vector<double>{0.5, 0.25, 0.125, 0.125}, terms), "AIC");
    EXPECT_TRUE(table.notes().empty());
    // Text tables end lines in CR LF. Their rules are as wide as the header row: 4 + 2 + 6 + 2 +
    // 14 = 28.
    EXPECT_EQ(written(TableFormat::Text, table), "Sums of AIC weights by term\r\n"
                                                 "============================\r\n"
                                                 "term  models  sum of weights\r\n"
                                                 "============================\r\n"
                                                 "a          2           0.625\r\n"
                                                 "b          2           0.375\r\n"
                                                 "============================\r\n");
}

TEST(AveragingTables, LevelAsAPercentage) {
    struct Percent {
        double level;
        const char* text;
    };
    // The level times 100 in its shortest decimal form. 0.57 must read "57" even though 0.57 * 100
    // in doubles falls just below 57, and 1e-05 gives "0.001" with no exponent.
    const Percent cases[] = {{0.95, "95"},    {0.9, "90"},    {0.5, "50"},      {0.999, "99.9"},
                             {0.57, "57"},    {0.001, "0.1"}, {1e-05, "0.001"}, {0.99999, "99.999"},
                             {0.683, "68.3"}, {0.05, "5"}};
    for (const Percent& c : cases)
        EXPECT_EQ(AveragingTables::percent(c.level), c.text) << c.level;
}

// Figures for people keep four decimals, and four significant digits where that takes more.
TEST(SummaryTableWriter, FigureKeepsFourDecimalsAndFourSignificantDigits) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Figure {
        double value;
        const char* text;
    };
    // 0.50149311 rounds to four decimals, 0.5015. For 0.0123456, four decimals would give 0.0123,
    // so four significant digits (0.01235) win. Trailing zeros go but one decimal stays (0.0,
    // 123456789.0), and negative zero prints as 0.0.
    const Figure cases[] = {
        {0.5, "0.5"},
        {-1.2, "-1.2"},
        {0.50149311, "0.5015"},
        {1234.56789, "1234.5679"},
        {0.0123456, "0.01235"},
        {0.00123456, "0.001235"},
        {1.5e-7, "0.00000015"},
        {-0.000012346, "-0.00001235"},
        {0.0, "0.0"},
        {-0.0, "0.0"},
        {123456789.0, "123456789.0"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const Figure& c : cases)
        EXPECT_EQ(SummaryTableWriter::figure(c.value), c.text) << c.value;
}

// An infinite figure (a standard error beyond the largest double) in each format: JSON has no
// infinity, and the others keep its sign.
TEST(SummaryTableWriter, InfiniteFiguresInEachFormat) {
    // A text column and two figure columns.
    static constexpr SummaryTable::Column kColumns[] = {
        {"name", "name", SummaryTable::Kind::Text, ""},
        {"low", "low", SummaryTable::Kind::Figure, ""},
        {"high", "high", SummaryTable::Kind::Figure, ""}};
    SummaryTable table({"Infinities"}, {std::begin(kColumns), std::end(kColumns)});
    const double inf = std::numeric_limits<double>::infinity();
    // A figure cell carries its value in the second member and leaves the first empty.
    table.addRow({{"x"}, {{}, -inf}, {{}, inf}});
    struct Written {
        TableFormat format;
        const char* text;
    };
    // TSV ends lines in LF and CSV in CR LF; JSON writes null for both infinities. Markdown
    // right-aligns the figure columns and puts a negative figure in $...$, while LaTeX writes its
    // minus as $-$.
    const Written cases[] = {
        {TableFormat::Tsv, "name\tlow\thigh\nx\t-inf\tinf\n"},
        {TableFormat::Csv, "name,low,high\r\nx,-inf,inf\r\n"},
        {TableFormat::Json, "[\n  {\"name\": \"x\", \"low\": null, \"high\": null}\n]\n"},
        {TableFormat::Text, "Infinities\r\n"
                            "================\r\n"
                            "name   low  high\r\n"
                            "================\r\n"
                            "x     -inf   inf\r\n"
                            "================\r\n"},
        {TableFormat::Markdown, "| name |    low | high |\n"
                                "| :--- | -----: | ---: |\n"
                                "| x    | $-inf$ |  inf |\n"
                                "\n"
                                "Table: Infinities\n"},
        {TableFormat::Latex, "% Infinities\n"
                             "\\begin{tabular}{@{}lrr@{}}\n"
                             "\\toprule\n"
                             "name &    low & high \\\\\n"
                             "\\midrule\n"
                             "x    & $-$inf &  inf \\\\\n"
                             "\\bottomrule\n"
                             "\\end{tabular}\n"},
    };
    for (const Written& c : cases)
        EXPECT_EQ(written(c.format, table), c.text);
}

// Names are quoted or escaped as the model table's writers do it in the same format.
TEST(SummaryTableWriter, EscapesNamesAsTheModelTablesDo) {
    static constexpr SummaryTable::Column kColumns[] = {
        {"term", "term", SummaryTable::Kind::Text, ""}};
    SummaryTable table({"Names"}, {std::begin(kColumns), std::end(kColumns)});
    // One name holding a comma, quotes, a tab, a pipe, an underscore and a percent sign, which the
    // formats treat differently.
    table.addRow({{"a,\"b\"\tc|d_e%"}});
    struct Escaped {
        TableFormat format;
        const char* row;
    };
    const Escaped cases[] = {
        {TableFormat::Tsv, "a,\"b\" c|d_e%\n"},
        {TableFormat::Csv, "\"a,\"\"b\"\"\tc|d_e%\"\r\n"},
        {TableFormat::Json, "{\"term\": \"a,\\\"b\\\"\\u0009c|d_e%\"}"},
        {TableFormat::Markdown, "| a,\"b\" c\\|d\\_e% |"},
        {TableFormat::Latex, "a,\"b\" c\\textbar{}d\\_e\\% \\\\"},
        {TableFormat::Text, "a,\"b\" c|d_e%\r\n"},
    };
    // Only the row fragment is looked for, so heading and rule lines do not affect the check.
    for (const Escaped& c : cases)
        EXPECT_NE(written(c.format, table).find(c.row), std::string::npos)
            << written(c.format, table);
}

// A table without rows is still a table: its header, and an empty JSON array.
TEST(SummaryTableWriter, WritesATableWithoutRows) {
    // Formulas "1" and "" hold no term, so the importance table has no rows. TSV still writes its
    // header, with underscores standing for the heading's spaces.
    ModelTerms terms;
    terms.addFormula("1");
    terms.addFormula("");
    const SummaryTable table = AveragingTables::importance(
        VariableImportance(std::vector<double>{0.5, 0.5}, terms), "AIC");
    EXPECT_EQ(written(TableFormat::Json, table), "[\n]\n");
    EXPECT_EQ(written(TableFormat::Tsv, table), "term\tmodels\tsum_of_weights\n");
    EXPECT_EQ(written(TableFormat::Markdown, table), "| term | models | sum of weights |\n"
                                                     "| :--- | -----: | -------------: |\n"
                                                     "\n"
                                                     "Table: Sums of AIC weights by term\n");
}

} // namespace
} // namespace ostrel
