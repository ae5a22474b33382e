// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Ranking.h"

#include "ModelSetFixture.h"
#include "model/RunningTotal.h"
#include "model/Statistics.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace ostrel {
namespace {

// One small model set with the full ranked result expected for it. An empty cumulative vector
// means that only the general checks in the test apply.
struct RankingCase {
    const char* name;
    std::vector<double> aics;
    std::optional<double> level;
    std::vector<std::size_t> order; // model numbers, counted from 1, in ranked order
    // Ranks in ranked order. Tied rows share the rank of the first of them, and the next value
    // skips ahead, as in 1, 1, 3.
    std::vector<std::size_t> ranks;
    std::vector<bool> inSet;        // in ranked order; empty without a level
    std::vector<double> cumulative; // exact expectations in ranked order, where they are known
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const RankingCase& c) {
    return out << c.name;
}

class RankingCases : public testing::TestWithParam<RankingCase> {};

// The running share of the weights, summed with twice the precision of a double on x86.
std::vector<double> referenceShares(const Statistics& statistics,
                                    const std::vector<std::size_t>& order) {
    // All weights are summed first, so every share is divided by the same total.
    long double total = 0.0L;
    for (std::size_t number : order)
        total += statistics.weight(number - 1);
    std::vector<double> shares;
    long double sum = 0.0L;
    for (std::size_t number : order) {
        sum += statistics.weight(number - 1);
        // Rounded to double only after the division. The last share is then total/total.
        shares.push_back(static_cast<double>(sum / total));
    }
    return shares;
}

TEST_P(RankingCases, OrderRanksCumulativeWeightsAndConfidenceSet) {
    const RankingCase& c = GetParam();
    const ModelSet set = test::modelSet(c.aics);
    const Statistics statistics = test::computed(set);
    const Ranking ranking = Ranking::bestFirst(set, statistics, c.level);
    EXPECT_TRUE(ranking.isRanked());
    EXPECT_EQ(ranking.hasConfidenceSet(), c.level.has_value());

    std::vector<std::size_t> order;
    std::vector<std::size_t> ranks;
    std::vector<bool> inSet;
    std::vector<double> cumulative;
    Ranking::Walk walk = ranking.walk(set, statistics);
    // next fills the row and returns false once every model has been walked, so a single TableRow
    // is reused.
    for (TableRow row; walk.next(row);) {
        // row.index counts from 0. One is added to match the case numbering.
        order.push_back(row.index + 1);
        ranks.push_back(row.rank);
        inSet.push_back(row.inConfidenceSet);
        cumulative.push_back(row.cumulativeWeight);
    }
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(ranks, c.ranks);
    // With no level, every row must report that it is outside the set.
    if (c.level)
        EXPECT_EQ(inSet, c.inSet);
    else
        EXPECT_EQ(inSet, std::vector<bool>(set.count(), false));

    ASSERT_EQ(cumulative.size(), set.count());
    EXPECT_EQ(cumulative.back(), 1.0) << "the last cumulative weight is 1 exactly";
    const std::vector<double> reference = referenceShares(statistics, order);
    // Each cumulative weight must be no lower than the one before it and within four epsilons of
    // the long-double reference. Where the case lists exact values, it must equal them.
    for (std::size_t i = 0; i < cumulative.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(cumulative[i - 1], cumulative[i]) << "row " << i + 1;
        }
        EXPECT_NEAR(cumulative[i], reference[i], 4 * std::numeric_limits<double>::epsilon())
            << "row " << i + 1;
        if (!c.cumulative.empty()) {
            EXPECT_EQ(cumulative[i], c.cumulative[i]) << "row " << i + 1;
        }
    }
}

// Tracing the first case: models 2 and 5 hold the lowest value 1 and share rank 1. Model 4, with
// 2, is third and gets rank 3. Models 1 and 3, with 3, share rank 4. In the boundary case, models
// 3 and 4 tie and are both in while model 2 is out. In the last case, even a level of 1e-300 takes
// in the best model.
INSTANTIATE_TEST_SUITE_P(
    ThreadedRanking, RankingCases,
    testing::Values(RankingCase{"ties keep file order and share the lower rank",
                                {3, 1, 3, 2, 1},
                                std::nullopt,
                                {2, 5, 4, 1, 3},
                                {1, 1, 3, 4, 4},
                                {},
                                {}},
                    RankingCase{"negative values come first, ties among them in file order",
                                {-3, 2, -10, 0, -3, -0.5},
                                std::nullopt,
                                {3, 1, 5, 6, 4, 2},
                                {1, 2, 2, 4, 5, 6},
                                {},
                                {}},
                    RankingCase{"zero and negative zero are one value",
                                {0.0, -0.0, 0.0},
                                std::nullopt,
                                {1, 2, 3},
                                {1, 1, 1},
                                {},
                                {}},
                    RankingCase{"all equal: one rank, quarters, and the whole set is in",
                                {7, 7, 7, 7},
                                0.3,
                                {1, 2, 3, 4},
                                {1, 1, 1, 1},
                                {true, true, true, true},
                                {0.25, 0.5, 0.75, 1.0}},
                    RankingCase{"a tie at the boundary is all in",
                                {1, 9, 3, 3},
                                0.6,
                                {1, 3, 4, 2},
                                {1, 2, 2, 4},
                                {true, true, true, false},
                                {}},
                    RankingCase{"one dominant model is the set alone",
                                {100, 0, 200},
                                0.95,
                                {2, 1, 3},
                                {1, 2, 3},
                                {true, false, false},
                                {}},
                    RankingCase{"a weight that underflows to 0 adds nothing and stays out",
                                {3000, 1, 0},
                                0.99,
                                {3, 2, 1},
                                {1, 2, 3},
                                {true, true, false},
                                {}},
                    RankingCase{"the smallest level takes the best model only",
                                {2, 0, 4},
                                1e-300,
                                {2, 1, 3},
                                {1, 2, 3},
                                {true, false, false},
                                {}}));

// Returns the in-set flags, in ranked order, that the given level produces.
std::vector<bool> confidenceSet(const ModelSet& set, const Statistics& statistics, double level) {
    std::vector<bool> inSet;
    const Ranking ranking = Ranking::bestFirst(set, statistics, level);
    Ranking::Walk walk = ranking.walk(set, statistics);
    for (TableRow row; walk.next(row);)
        inSet.push_back(row.inConfidenceSet);
    return inSet;
}

// The level is set to exactly the first row's cumulative weight. The first model alone then
// reaches it, while the next double above it needs the second model too. So reaching a level means
// equalling it.
TEST(Ranking, ALevelIsReachedWhenTheCumulativeWeightEqualsIt) {
    const ModelSet set = test::modelSet({1, 2, 3});
    const Statistics statistics = test::computed(set);
    // Ranked without a level, only to read the first cumulative weight.
    const Ranking ranking = Ranking::bestFirst(set, statistics);
    TableRow first;
    ranking.walk(set, statistics).next(first);
    const double level = first.cumulativeWeight;
    EXPECT_EQ(confidenceSet(set, statistics, level), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(confidenceSet(set, statistics, std::nextafter(level, 1.0)),
              (std::vector<bool>{true, true, false}));
}

// A default Ranking walks in file order, and every row has rank 0 and is outside the set.
TEST(Ranking, FileOrderCarriesNoRankedFigures) {
    const ModelSet set = test::modelSet({5, 3, 9});
    const Statistics statistics = test::computed(set);
    const Ranking ranking;
    EXPECT_FALSE(ranking.isRanked());
    EXPECT_FALSE(ranking.hasConfidenceSet());
    std::vector<std::size_t> indices;
    Ranking::Walk walk = ranking.walk(set, statistics);
    for (TableRow row; walk.next(row);) {
        indices.push_back(row.index);
        EXPECT_EQ(row.rank, 0u);
        EXPECT_FALSE(row.inConfidenceSet);
    }
    EXPECT_EQ(indices, (std::vector<std::size_t>{0, 1, 2}));
}

// Sets large enough to be sorted in two halves at once: every tie keeps file order across the
// halves, as a stable sort of the indices by value has it.
TEST(Ranking, LargeSetsKeepFileOrderAmongTies) {
    struct Shape {
        const char* label;
        std::size_t models;
        double (*aic)(std::size_t i);
    };
    // The shapes cover heavy ties, signed zeros that compare equal, one value for all, values
    // falling against file order, close four-decimal values, a value with no short decimal form,
    // tiny gaps between values, and a wide spread of exponents.
    const Shape shapes[] = {
        {"few values, many ties", 200'001,
         [](std::size_t i) { return static_cast<double>((i * 7919) % 13) - 6.0; }},
        {"zero and minus zero", 140'000, [](std::size_t i) { return i % 3 == 0 ? -0.0 : 0.0; }},
        {"all equal", 131'072, [](std::size_t) { return 204.5; }},
        {"decreasing", 150'000, [](std::size_t i) { return 1e6 - static_cast<double>(i) / 8; }},
        {"four decimals of both signs", 150'001,
         [](std::size_t i) {
             // Cast to signed before subtracting, so the result lies from -100 to 100 in steps of
             // 0.0001 instead of wrapping below zero.
             return static_cast<double>(static_cast<long>((i * 7919) % 2'000'001) - 1'000'000) /
                    10000.0;
         }},
        {"values of two decimals and one third", 140'000,
         [](std::size_t i) {
             return i == 7 ? 1.0 / 3.0 : static_cast<double>((i * 104729) % 50'000) / 100.0;
         }},
        {"values a hundred-thousandth apart", 150'001,
         [](std::size_t i) { return 1.0 + static_cast<double>((i * 7919) % 13) * 0.00001; }},
        {"every sign and magnitude, with ties", 150'001,
         [](std::size_t i) {
             // A mantissa from -500 to 499 scaled by two to a power from -1000 to 1000, which
             // gives both signs and a wide range of magnitudes.
             return std::ldexp(static_cast<double>((i * 2654435761u) % 1000) - 500.0,
                               static_cast<int>((i * 40503u) % 2001) - 1000);
         }},
    };
    for (const Shape& shape : shapes) {
        std::vector<double> aics(shape.models);
        for (std::size_t i = 0; i < shape.models; ++i)
            aics[i] = shape.aic(i);
        const ModelSet set = test::modelSet(aics);
        const Statistics statistics = test::computed(set);
        std::vector<std::size_t> expected(shape.models);
        for (std::size_t i = 0; i < shape.models; ++i)
            expected[i] = i;
        // A stable sort with < keeps file order among equal values, including -0.0 and 0.0, which
        // do not compare less than each other.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](std::size_t a, std::size_t b) { return aics[a] < aics[b]; });
        const Ranking ranking = Ranking::bestFirst(set, statistics);
        Ranking::Walk walk = ranking.walk(set, statistics);
        std::vector<std::size_t> order;
        for (TableRow row; walk.next(row);)
            order.push_back(row.index);
        EXPECT_EQ(order, expected) << shape.label;
    }
}

// A walk started part-way gives, row for row, what one walk from the top gives there: rank,
// cumulative weight and confidence set, with ties running across its first row.
TEST(Ranking, WalksFromAStartRowMatchOneWalkFromTheTop) {
    // Five full spans of start rows and a partial one, so one walk starts at each multiple of
    // kStartRows.
    std::vector<double> aics(5 * Ranking::kStartRows + 123);
    for (std::size_t i = 0; i < aics.size(); ++i)
        aics[i] = static_cast<double>((i * 7919) % 4001) / 4;
    const ModelSet set = test::modelSet(aics);
    const Statistics statistics = test::computed(set);
    const Ranking ranking = Ranking::bestFirst(set, statistics, 0.95);
    std::vector<TableRow> rows;
    Ranking::Walk walk = ranking.walk(set, statistics);
    for (TableRow row; walk.next(row);)
        rows.push_back(row);
    ASSERT_EQ(rows.size(), aics.size());
    // Each partial walk is checked for one and a half spans, so it runs on past the next start
    // row.
    for (std::size_t start = 0; start < rows.size(); start += Ranking::kStartRows) {
        Ranking::Walk part = ranking.walkFrom(set, statistics, start);
        for (std::size_t i = start; i < std::min(rows.size(), start + 3 * Ranking::kStartRows / 2);
             ++i) {
            TableRow row;
            ASSERT_TRUE(part.next(row));
            ASSERT_EQ(row.index, rows[i].index) << i;
            ASSERT_EQ(row.rank, rows[i].rank) << i;
            ASSERT_EQ(row.cumulativeWeight, rows[i].cumulativeWeight) << i;
            ASSERT_EQ(row.inConfidenceSet, rows[i].inConfidenceSet) << i;
        }
    }
    // A start of 1, which is not a multiple of kStartRows, is refused with std::invalid_argument.
    EXPECT_THROW(ranking.walkFrom(set, statistics, 1), std::invalid_argument);
}

// A ranking that keeps its first rows ends every walk there, one from a start row too, and the
// rows kept are those of the whole ranking, ranks and cumulative weights with them.
TEST(Ranking, KeptRowsAreTheFirstOfTheWholeRanking) {
    std::vector<double> aics(2 * Ranking::kStartRows + 10);
    for (std::size_t i = 0; i < aics.size(); ++i)
        aics[i] = static_cast<double>((i * 7919) % 4001) / 4;
    const ModelSet set = test::modelSet(aics);
    const Statistics statistics = test::computed(set);
    const Ranking whole = Ranking::bestFirst(set, statistics, 0.95);
    for (const std::size_t kept : {std::size_t{1}, Ranking::kStartRows + 3, aics.size() + 1}) {
        Ranking ranking = Ranking::bestFirst(set, statistics, 0.95);
        ranking.keepFirst(kept);
        const std::size_t rows = std::min(kept, aics.size());
        EXPECT_EQ(ranking.rowCount(set), rows) << kept;
        Ranking::Walk all = whole.walk(set, statistics);
        Ranking::Walk first = ranking.walk(set, statistics);
        // The batch is one row longer than needed, so next(span) must stop at the kept rows rather
        // than fill the span. It returns the count of rows it wrote.
        std::vector<TableRow> batch(rows + 1);
        ASSERT_EQ(first.next(std::span(batch)), rows) << kept;
        for (std::size_t i = 0; i < rows; ++i) {
            TableRow row;
            ASSERT_TRUE(all.next(row));
            ASSERT_EQ(batch[i].index, row.index) << i;
            ASSERT_EQ(batch[i].rank, row.rank) << i;
            ASSERT_EQ(batch[i].cumulativeWeight, row.cumulativeWeight) << i;
            ASSERT_EQ(batch[i].inConfidenceSet, row.inConfidenceSet) << i;
        }
        // A walk from a start row past the rows kept hands out none.
        Ranking::Walk late = ranking.walkFrom(set, statistics, Ranking::kStartRows);
        // The late walk gives rows beyond kStartRows. Keeping 1 gives 0, keeping kStartRows + 3
        // gives 3, and keeping more than exist gives kStartRows + 10.
        EXPECT_EQ(late.next(std::span(batch)), rows - std::min(rows, Ranking::kStartRows)) << kept;
    }
}

// In each case a plain sum loses the small terms. At 1.0, 1e-16 is below half an ulp, so 1.0 stays
// put. At 1e16, where an ulp is 2, adding 1.0 rounds back to 1e16. Ten additions of 0.1 fall just
// short of 1.0.
TEST(RunningTotal, KeepsTheSmallTermsThatAPlainSumLoses) {
    struct Case {
        double first;
        double term;
        int repeats;
        double expected;
    };
    const Case cases[] = {
        {1.0, 1e-16, 10000, 1.000000000001},
        {1e16, 1.0, 1000, 1.0000000000001e16},
        {0.0, 0.1, 10, 1.0},
    };
    for (const Case& c : cases) {
        RunningTotal total;
        double plain = c.first;
        total.add(c.first);
        for (int i = 0; i < c.repeats; ++i) {
            total.add(c.term);
            plain += c.term;
        }
        EXPECT_DOUBLE_EQ(total.total(), c.expected) << c.first << " + " << c.term;
        // Guards against a case that would pass even without the running total.
        EXPECT_NE(plain, c.expected) << "a case a plain sum gets right shows nothing";
    }
}

} // namespace
} // namespace ostrel
