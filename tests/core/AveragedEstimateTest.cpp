// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/AveragedEstimate.h"

#include "CaseName.h"
#include "UnitsInLastPlace.h"
#include "averaging/ModelTerms.h"
#include "averaging/NormalQuantile.h"
#include "averaging/VariableImportance.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel {
namespace {

using test::ulpsFrom;

// NaN stands for an empty cell. cellValue returns it for "NA", generated cells use it for every
// third model, and the refusal cases use it for a missing estimate or standard error.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// How close each figure must come to the exact one, in units in its last place. The limits are
// a difference, average -/+ z SE, so they are measured in units of the larger of its terms. AS 241
// in double arithmetic comes within 3 units of the quantile (the most seen over these points and
// 130 more drawn at random across its three ranges).
constexpr double kSumUlps = 1;
constexpr double kAverageUlps = 1;
constexpr double kStandardErrorUlps = 2;
constexpr double kLimitUlps = 3;
constexpr double kQuantileUlps = 3;

// One case of tools/averaging-expected-values.py's file: the cells, or the size of a generated
// set, and the figures expected.
struct GoldenAverage {
    // The name each case carries in test output and in every failure message.
    std::string label;
    // Set by the "level" and "formula" lines; a case with neither keeps the defaults of
    // AveragingOptions.
    AveragingOptions options;
    std::vector<double> weights;
    std::vector<double> estimates;
    std::vector<double> errors;
    // The size of a generated set, whose cells are made only by the test that uses them: every
    // test program that starts reads this file.
    std::size_t generated = 0;
    // The number of models expected to hold the parameter, read first on the "expect" line. It is
    // checked against both average.models() and the importance row.
    std::size_t models = 0;
    // sum_of_weights, then estimate, se, lower and upper, conditional and full.
    std::vector<std::string> expected;
};

// One point of the normal quantile. A "quantile" line asks for the lower tail and a "two-sided"
// line for the two-sided one; the expected value stays text so that ulpsFrom parses it itself.
struct GoldenQuantile {
    std::string label;
    bool twoSided = false;
    double argument = 0.0;
    std::string expected;
};

struct GoldenFile {
    std::vector<GoldenAverage> averages;
    std::vector<GoldenQuantile> quantiles;
};

// "NA" gives NaN. Any other cell must be a number to its last character, so "1.5x" or an empty
// cell throws rather than being read in part.
double cellValue(const std::string& cell) {
    if (cell == "NA")
        return kNoValue;
    double value = 0.0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (error != std::errc() || end != cell.data() + cell.size())
        throw std::runtime_error("not a number in the expected values: " + cell);
    return value;
}

// Reads every whitespace-separated cell left on the line; a line with nothing after its keyword
// gives an empty vector.
std::vector<double> cellValues(std::istringstream& line) {
    std::vector<double> values;
    for (std::string cell; line >> cell;)
        values.push_back(cellValue(cell));
    return values;
}

// The same cells as the script's generated_cells: every double the quotient of two whole
// numbers, or that times a power of two, so both make the very same ones.
GoldenAverage withGeneratedCells(GoldenAverage c) {
    // Example: for i = 0 the weight is (0 + 1) / 1000 * 2^-19, and 0 % 3 == 0 leaves the estimate
    // and error empty. For i = 1 the weight is (7919 % 1000 + 1) / 1000 = 0.92 times 2^-19, the
    // estimate is 104729 % 20001 - 10000 = -5276, over 1000 = -5.276, and the error is 32 / 10000.
    // Estimates stay within -10..10 and errors within 0.0001..0.0997.
    for (std::size_t i = 0; i < c.generated; ++i) {
        c.weights.push_back(static_cast<double>((i * 7919) % 1000 + 1) / 1000.0 *
                            std::ldexp(1.0, -19));
        const bool held = i % 3 != 0;
        const auto estimate = static_cast<long long>((i * 104729) % 20001) - 10000;
        c.estimates.push_back(held ? static_cast<double>(estimate) / 1000.0 : kNoValue);
        c.errors.push_back(held ? static_cast<double>((i * 31) % 997 + 1) / 10000.0 : kNoValue);
    }
    return c;
}

// Dispatches on the first word of each line. Quantile lines are taken anywhere, "case" opens a new
// average, and the lines that follow fill the newest case. Unknown keywords are passed over. A
// file that cannot be opened yields no lines, so both lists stay empty.
GoldenFile readGoldenFile() {
    GoldenFile golden;
    std::ifstream file(OSTREL_AVERAGING_EXPECTED_VALUES);
    for (std::string text; std::getline(file, text);) {
        std::istringstream line(text);
        std::string keyword;
        line >> keyword;
        if (keyword == "quantile" || keyword == "two-sided") {
            GoldenQuantile q;
            std::string argument;
            line >> argument >> q.expected;
            q.twoSided = keyword == "two-sided";
            q.argument = cellValue(argument);
            q.label = keyword + " " + argument;
            golden.quantiles.push_back(q);
        } else if (keyword == "case") {
            golden.averages.emplace_back();
            // std::ws drops the spaces after "case", so the label is the rest of the line, inner
            // spaces included.
            std::getline(line >> std::ws, golden.averages.back().label);
        } else if (golden.averages.empty() || keyword.empty() || keyword[0] == '#') {
            continue;
        } else if (GoldenAverage& c = golden.averages.back(); keyword == "level") {
            line >> c.options.level;
        } else if (keyword == "formula") {
            std::string formula;
            line >> formula;
            // Any word other than "old", or none, gives the revised formula.
            c.options.formula =
                formula == "old" ? StandardErrorFormula::Old : StandardErrorFormula::Revised;
        } else if (keyword == "weight") {
            c.weights = cellValues(line);
        } else if (keyword == "estimate") {
            c.estimates = cellValues(line);
        } else if (keyword == "se") {
            c.errors = cellValues(line);
        } else if (keyword == "generated") {
            line >> c.generated;
        } else if (keyword == "expect") {
            // The model count, then the nine figures kept as text.
            line >> c.models;
            for (std::string figure; line >> figure;)
                c.expected.push_back(figure);
        }
    }
    return golden;
}

// Parsed once, on the first call, into a function-local static. Both parameterized suites and the
// shape test then share the same data.
const GoldenFile& goldenFile() {
    static const GoldenFile golden = readGoldenFile();
    return golden;
}

std::size_t lineBelowHeader(std::size_t model) {
    return model + 2;
}

// For name "b" this gives the column names "\"b\"" and "\"se_b\"", quotes included, as the refusal
// messages print them.
ParameterColumns columnsOf(const std::vector<double>& estimates, const std::vector<double>& errors,
                           const std::string& name = "b") {
    return {name, "\"" + name + "\"", "\"se_" + name + "\"", estimates, errors};
}

// Turns a refusal into a runtime_error carrying its message, so a golden case that is refused
// shows why. The last test expects std::invalid_argument, which this function never throws itself.
AveragedEstimate averaged(const std::vector<double>& weights, const ParameterColumns& parameter,
                          const AveragingOptions& options = {}) {
    auto result = AveragedEstimate::of(weights, parameter, options, lineBelowHeader);
    if (const AveragingRefusal* refusal = std::get_if<AveragingRefusal>(&result))
        throw std::runtime_error("refused: " + refusal->message());
    return std::get<AveragedEstimate>(result);
}

// Checks the file's shape before the parameterized tests rely on it. Each case needs nine figures
// (the sum, then four for each average). It must give either cells or a generated size, never
// both; before generation, a generated case has empty columns of equal length.
TEST(AveragedEstimateGolden, FileHoldsEveryKindOfCase) {
    const GoldenFile& golden = goldenFile();
    EXPECT_GE(golden.quantiles.size(), 30u);
    // With a missing or unreadable file, both lists are empty, so this fails.
    ASSERT_GE(golden.averages.size(), 20u);
    for (const GoldenAverage& c : golden.averages) {
        EXPECT_EQ(c.expected.size(), 9u) << c.label;
        EXPECT_EQ(c.weights.empty(), c.generated > 0) << c.label;
        EXPECT_EQ(c.estimates.size(), c.weights.size()) << c.label;
        EXPECT_EQ(c.errors.size(), c.weights.size()) << c.label;
    }
}

class AveragedEstimateCaseTest : public testing::TestWithParam<GoldenAverage> {};

TEST_P(AveragedEstimateCaseTest, FiguresMatchTheExactOnes) {
    // A copy of the parameter, so that the generated cells are added to this test's own case only.
    const GoldenAverage c = withGeneratedCells(GetParam());
    ASSERT_EQ(c.expected.size(), 9u);
    const ParameterColumns parameter = columnsOf(c.estimates, c.errors);
    const AveragedEstimate average = averaged(c.weights, parameter, c.options);
    EXPECT_EQ(average.parameter(), "b");
    EXPECT_EQ(average.models(), c.models);
    EXPECT_LE(ulpsFrom(average.sumOfWeights(), c.expected[0].c_str()), kSumUlps)
        << average.sumOfWeights() << " for " << c.expected[0];
    // e points at four strings: estimate, SE, lower, upper. The reach is upper minus estimate, the
    // half-width of the interval. Example: an estimate of 0.001 with a reach of 2 measures both
    // limits in units of 2, not of the tiny estimate. Adding 0.0 turns a difference of -0 into +0.
    const auto expectFigures = [&](const AverageFigures& f, std::size_t first, const char* which) {
        const std::string* e = &c.expected[first];
        const double estimate = std::strtod(e[0].c_str(), nullptr);
        const double reach = (std::strtod(e[3].c_str(), nullptr) - estimate) + 0.0;
        EXPECT_LE(ulpsFrom(f.estimate, e[0].c_str()), kAverageUlps)
            << which << " estimate " << f.estimate << " for " << e[0];
        EXPECT_LE(ulpsFrom(f.standardError, e[1].c_str()), kStandardErrorUlps)
            << which << " SE " << f.standardError << " for " << e[1];
        EXPECT_LE(ulpsFrom(f.lower, e[2].c_str(), std::fmax(std::fabs(estimate), reach)),
                  kLimitUlps)
            << which << " lower " << f.lower << " for " << e[2];
        EXPECT_LE(ulpsFrom(f.upper, e[3].c_str(), std::fmax(std::fabs(estimate), reach)),
                  kLimitUlps)
            << which << " upper " << f.upper << " for " << e[3];
    };
    // Figures 1 to 4 belong to the conditional average and 5 to 8 to the full one.
    expectFigures(average.conditional(), 1, "conditional");
    expectFigures(average.full(), 5, "full");
    // In every model the two averages are one: the same figures to the last bit.
    if (c.models == c.weights.size()) {
        EXPECT_EQ(average.full(), average.conditional());
    }
    // The sums of weights by term give the parameter's share to the last bit, as its row does.
    const VariableImportance importance(c.weights, ModelTerms::fromEstimates({{parameter}}));
    ASSERT_EQ(importance.rows().size(), 1u);
    EXPECT_EQ(importance.rows()[0].models, average.models());
    EXPECT_EQ(importance.rows()[0].sumOfWeights, average.sumOfWeights());
}

INSTANTIATE_TEST_SUITE_P(ExpectedValues, AveragedEstimateCaseTest,
                         testing::ValuesIn(goldenFile().averages), test::byLabel);

class NormalQuantileTest : public testing::TestWithParam<GoldenQuantile> {};

TEST_P(NormalQuantileTest, MatchesTheExactQuantile) {
    const GoldenQuantile& q = GetParam();
    const double x =
        q.twoSided ? NormalQuantile::twoSided(q.argument) : NormalQuantile::lowerTail(q.argument);
    // The streamed text shows the computed quantile next to the expected text when the two differ
    // by more than the limit.
    EXPECT_LE(ulpsFrom(x, q.expected.c_str()), kQuantileUlps) << x << " for " << q.expected;
}

INSTANTIATE_TEST_SUITE_P(ExpectedValues, NormalQuantileTest,
                         testing::ValuesIn(goldenFile().quantiles), test::byLabel);

// Zero and one, values outside the unit interval and NaN must all throw std::invalid_argument,
// from both the lower-tail and two-sided forms.
TEST(NormalQuantile, RefusesWhatIsNoProbability) {
    for (const double outside : {0.0, 1.0, -0.5, 1.5, kNoValue}) {
        EXPECT_THROW(NormalQuantile::lowerTail(outside), std::invalid_argument) << outside;
        EXPECT_THROW(NormalQuantile::twoSided(outside), std::invalid_argument) << outside;
    }
}

// The refusals, each naming the line the caller gives for the model (here below a header).
TEST(AveragedEstimate, RefusesCellsThatCannotBeAveraged) {
    const double inf = std::numeric_limits<double>::infinity();
    // Each case gives the columns, the refusal expected (compared whole with ==) and the exact
    // text of its message.
    struct Refused {
        const char* label;
        std::vector<double> estimates;
        std::vector<double> errors;
        std::vector<double> weights;
        AveragingRefusal refusal;
        const char* message;
    };
    const std::vector<double> even{0.25, 0.25, 0.25, 0.25};
    using Kind = AveragingRefusal::Kind;
    const Refused cases[] = {
        {"estimate without its standard error",
         {1.0, 2.0, 3.0, 4.0},
         {0.1, 0.2, kNoValue, 0.4},
         even,
         {Kind::HalfEmptyPair, 4, "\"b\"", "\"se_b\""},
         "Line 4: column \"b\" holds a value but column \"se_b\" is empty; give an estimate and "
         "its standard error together, or leave both empty."},
        {"standard error without its estimate",
         {1.0, kNoValue, 3.0, 4.0},
         {0.1, 0.2, 0.3, 0.4},
         even,
         {Kind::HalfEmptyPair, 3, "\"se_b\"", "\"b\""},
         "Line 3: column \"se_b\" holds a value but column \"b\" is empty; give an estimate and "
         "its standard error together, or leave both empty."},
        {"infinite estimate",
         {1.0, 2.0, -inf, 4.0},
         {0.1, 0.2, 0.3, 0.4},
         even,
         {Kind::EstimateNotFinite, 4, "\"b\""},
         "Line 4: the estimate in column \"b\" is not a finite number. Check the data."},
        {"infinite standard error",
         {1.0, 2.0, 3.0, 4.0},
         {inf, 0.2, 0.3, 0.4},
         even,
         {Kind::StandardErrorNotFinite, 2, "\"se_b\""},
         "Line 2: the standard error in column \"se_b\" is not a finite number. Check the data."},
        {"negative standard error, the first of two",
         {1.0, 2.0, 3.0, 4.0},
         {0.1, -0.5, 0.3, -2.0},
         even,
         {Kind::NegativeStandardError, 3, "\"se_b\"", {}, -0.5},
         "Line 3: the standard error in column \"se_b\" is negative (-0.5). Check the data."},
        {"held by no model",
         {kNoValue, kNoValue, kNoValue, kNoValue},
         {kNoValue, kNoValue, kNoValue, kNoValue},
         even,
         {Kind::HeldByNoModel, 0, "\"b\""},
         "No model holds the parameter of column \"b\": the column is empty on every line."},
        {"held only by models of weight 0",
         {kNoValue, 2.0, kNoValue, 4.0},
         {kNoValue, 0.2, kNoValue, 0.4},
         {0.5, 0.0, 0.5, 0.0},
         {Kind::HeldByNoWeight, 0, "\"b\""},
         "Every model that holds the parameter of column \"b\" has a weight of 0, so the "
         "parameter has no average over them."},
    };
    // Every case runs with default options, so only the cells decide the refusal.
    for (const Refused& c : cases) {
        const auto result =
            AveragedEstimate::of(c.weights, columnsOf(c.estimates, c.errors), {}, lineBelowHeader);
        const AveragingRefusal* refusal = std::get_if<AveragingRefusal>(&result);
        ASSERT_NE(refusal, nullptr) << c.label;
        EXPECT_EQ(*refusal, c.refusal) << c.label;
        EXPECT_EQ(refusal->message(), c.message) << c.label;
    }
}

// A standard error of -0 is 0, and a model of weight 0 counts however large its figures.
TEST(AveragedEstimate, TakesNegativeZeroAndModelsOfWeightZero) {
    // The third model has weight 0 and figures of 1e308. 0 * 1e308 is 0, so it adds nothing, yet
    // it still counts as holding the parameter. The average is (0.75 * 2 + 0.25 * 2) / 1 = 2 with
    // SE 0, so both limits are 2. The -0 standard error is not refused as negative.
    const std::vector<double> weights{0.75, 0.25, 0.0};
    const AveragedEstimate average =
        averaged(weights, columnsOf({2.0, 2.0, 1e308}, {-0.0, 0.0, 1e308}));
    EXPECT_EQ(average.models(), 3u);
    EXPECT_EQ(average.conditional(), (AverageFigures{2.0, 0.0, 2.0, 2.0}));
}

// Several parameters: the refusal met first reading the file from the top, whichever column it
// is in; a refusal about a whole column only when no line is at fault.
TEST(AveragedEstimate, EachParameterReportsTheFirstRefusalInTheFile) {
    const std::vector<double> weights{0.25, 0.25, 0.25, 0.25};
    const std::vector<double> fine{1.0, 2.0, 3.0, 4.0};
    const std::vector<double> errors{0.1, 0.2, 0.3, 0.4};
    const std::vector<double> badAtModel3{0.1, 0.2, -1.0, 0.4};
    const std::vector<double> badAtModel1{0.1, -1.0, 0.3, 0.4};
    const std::vector<double> empty(4, kNoValue);
    struct Several {
        std::vector<ParameterColumns> parameters;
        std::size_t line;
        std::string column;
    };
    const Several cases[] = {
        {{columnsOf(fine, badAtModel3, "x"), columnsOf(fine, badAtModel1, "y")}, 3, "\"se_y\""},
        {{columnsOf(fine, badAtModel1, "x"), columnsOf(fine, badAtModel1, "y")}, 3, "\"se_x\""},
        {{columnsOf(empty, empty, "x"), columnsOf(fine, badAtModel3, "y")}, 4, "\"se_y\""},
        {{columnsOf(fine, errors, "x"), columnsOf(empty, empty, "y"), columnsOf(empty, empty, "z")},
         0,
         "\"y\""},
    };
    for (const Several& c : cases) {
        const auto result = AveragedEstimate::ofEach(weights, c.parameters, {}, lineBelowHeader);
        const AveragingRefusal* refusal = std::get_if<AveragingRefusal>(&result);
        ASSERT_NE(refusal, nullptr) << c.column;
        EXPECT_EQ(refusal->line, c.line) << c.column;
        EXPECT_EQ(refusal->column, c.column);
    }
    // With nothing at fault, there is one average per parameter, in the order the columns were
    // given.
    const auto result = AveragedEstimate::ofEach(
        weights, std::vector{columnsOf(fine, errors, "x"), columnsOf(fine, errors, "y")}, {},
        lineBelowHeader);
    const auto* averages = std::get_if<std::vector<AveragedEstimate>>(&result);
    ASSERT_NE(averages, nullptr);
    ASSERT_EQ(averages->size(), 2u);
    EXPECT_EQ((*averages)[0].parameter(), "x");
    EXPECT_EQ((*averages)[1].parameter(), "y");
}

// These are not refusals but std::invalid_argument. It is thrown when the columns are shorter or
// longer than the weights, when the estimate and error columns differ in length, and for a level
// of 0, of 1, or of 95, a percentage rather than a fraction.
TEST(AveragedEstimate, RefusesColumnsOfAnotherLengthAndLevelsOutsideTheUnitInterval) {
    const std::vector<double> weights{0.5, 0.5};
    const std::vector<double> two{1.0, 2.0};
    const std::vector<double> three{1.0, 2.0, 3.0};
    EXPECT_THROW(averaged(weights, columnsOf(three, three)), std::invalid_argument);
    EXPECT_THROW(averaged(weights, columnsOf(two, three)), std::invalid_argument);
    // The options are given as formula, then level.
    for (const double level : {0.0, 1.0, 95.0})
        EXPECT_THROW(averaged(weights, columnsOf(two, two), {StandardErrorFormula::Revised, level}),
                     std::invalid_argument)
            << level;
}

} // namespace
} // namespace ostrel
