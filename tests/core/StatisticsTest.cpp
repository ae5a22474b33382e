// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Statistics.h"

#include "CaseName.h"
#include "ModelSetFixture.h"
#include "writing/NumberMask.h"

#include <cmath>
#include <gtest/gtest.h>

namespace ostrel {
namespace {

using test::modelSet;

TEST(ThreadedStatistics, WorkedExample) {
    const ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    EXPECT_EQ(statistics.bestIndex(), 2u);
    EXPECT_EQ(statistics.smallestValue(), 202.0);
    const double sum = 1 + std::exp(-1.0) + 2 * std::exp(-2.0) + std::exp(-6.0);
    EXPECT_DOUBLE_EQ(statistics.weightSum(), sum);
    const double deltas[] = {2, 0, 4, 4, 12};
    for (std::size_t i = 0; i < set.count(); ++i) {
        const ModelEntry m = statistics.model(set, i);
        EXPECT_EQ(m.name, set.name(i));
        EXPECT_EQ(m.aic, set.aic(i));
        EXPECT_EQ(m.delta, deltas[i]);
        EXPECT_DOUBLE_EQ(m.weight, std::exp(-deltas[i] / 2) / sum);
        EXPECT_EQ(m.weight, statistics.weight(i));
        EXPECT_DOUBLE_EQ(m.evidenceRatio, std::exp(deltas[i] / 2));
    }
    EXPECT_EQ(statistics.model(set, 1).evidenceRatio, 1.0);
    EXPECT_EQ(statistics.best(set).name, "A2");
}

TEST(ThreadedStatistics, TiesKeepTheFirstModelAsTheBest) {
    const ModelSet set = modelSet({10, 8, 8, 9});
    const Statistics statistics = test::computed(set);
    EXPECT_EQ(statistics.bestIndex(), 2u);
    EXPECT_EQ(statistics.model(set, 1).delta, 0.0);
    EXPECT_EQ(statistics.model(set, 2).delta, 0.0);
    EXPECT_EQ(statistics.model(set, 1).weight, statistics.model(set, 2).weight);
    EXPECT_EQ(statistics.model(set, 2).evidenceRatio, 1.0);
}

TEST(ThreadedStatistics, AllEqualGivesEqualWeights) {
    const ModelSet set = modelSet({50, 50, 50, 50});
    const Statistics statistics = test::computed(set);
    EXPECT_EQ(statistics.bestIndex(), 1u);
    for (std::size_t i = 0; i < set.count(); ++i) {
        const ModelEntry m = statistics.model(set, i);
        EXPECT_EQ(m.delta, 0.0);
        EXPECT_EQ(m.weight, 0.25);
        EXPECT_EQ(m.evidenceRatio, 1.0);
    }
}

TEST(ThreadedStatistics, NegativeValues) {
    const ModelSet set = modelSet({-10, -12});
    const Statistics statistics = test::computed(set);
    EXPECT_EQ(statistics.bestIndex(), 2u);
    EXPECT_EQ(statistics.smallestValue(), -12.0);
    EXPECT_EQ(statistics.model(set, 0).delta, 2.0);
    EXPECT_EQ(statistics.model(set, 1).delta, 0.0);
}

TEST(ThreadedStatistics, TheSentinelNeverWins) {
    EXPECT_FALSE(Statistics::compute(modelSet({kValueSentinel, 1e12})));

    const ModelSet mixed = modelSet({kValueSentinel, 100});
    const Statistics statistics = test::computed(mixed);
    EXPECT_EQ(statistics.bestIndex(), 2u);
    EXPECT_EQ(statistics.model(mixed, 0).delta, kValueSentinel - 100);
    EXPECT_EQ(NumberMask::evidenceRatio(statistics.model(mixed, 0).evidenceRatio), ">99999");
}

struct ThresholdCase {
    double delta;
    std::string weight;
    std::string ratio;
};

class ThresholdTest : public testing::TestWithParam<ThresholdCase> {};

// Two models; the figures shown for the weaker one.
TEST_P(ThresholdTest, WeakerModelAsReported) {
    const ModelSet set = modelSet({0, GetParam().delta});
    const ModelEntry weaker = test::computed(set).model(set, 1);
    EXPECT_EQ(NumberMask::weight(weaker.weight), GetParam().weight);
    EXPECT_EQ(NumberMask::evidenceRatio(weaker.evidenceRatio), GetParam().ratio);
}

INSTANTIATE_TEST_SUITE_P(Differences, ThresholdTest,
                         testing::Values(ThresholdCase{19.8, "0.0001", "19930.37"},
                                         ThresholdCase{19.9, "<.0001", "20952.22"},
                                         ThresholdCase{23.0, "<.0001", "98715.77"},
                                         ThresholdCase{23.1, "<.0001", ">99999"}),
                         test::namedBy([](const ThresholdCase& c) {
                             return "Delta" + test::numberName(c.delta);
                         }));

TEST(ThreadedStatistics, VeryLargeDifferencesOverflowTheRatioThenUnderflowTheWeight) {
    const ModelSet overflow = modelSet({0, 1430});
    const ModelEntry overflowed = test::computed(overflow).model(overflow, 1);
    EXPECT_GT(overflowed.weight, 0.0);
    EXPECT_TRUE(std::isinf(overflowed.evidenceRatio));

    const ModelSet underflow = modelSet({0, 1500});
    const Statistics underflowed = test::computed(underflow);
    EXPECT_EQ(underflowed.model(underflow, 1).weight, 0.0);
    EXPECT_TRUE(std::isinf(underflowed.model(underflow, 1).evidenceRatio));
    EXPECT_EQ(underflowed.model(underflow, 0).weight, 1.0);
    EXPECT_EQ(NumberMask::evidenceRatio(underflowed.model(underflow, 1).evidenceRatio), ">99999");

    const ModelSet finite = modelSet({0, 1400});
    EXPECT_TRUE(std::isfinite(test::computed(finite).model(finite, 1).evidenceRatio));
}

TEST(ThreadedStatistics, ExtremeButAcceptedValuesKeepFiniteDifferences) {
    const double largest = std::numeric_limits<double>::max() / 2;
    const ModelSet set = modelSet({-largest, largest});
    const ModelEntry largestModel = test::computed(set).model(set, 1);
    EXPECT_TRUE(std::isfinite(largestModel.delta));
    EXPECT_EQ(largestModel.weight, 0.0);
}

} // namespace
} // namespace ostrel

namespace ostrel {
namespace {

TEST(ThreadedStatistics, NoDifferenceIsANegativeZero) {
    const ModelSet set = test::modelSet({0.0, -0.0});
    const Statistics statistics = test::computed(set);
    for (std::size_t i = 0; i < set.count(); ++i)
        EXPECT_FALSE(std::signbit(statistics.model(set, i).delta)) << i;
}

} // namespace
} // namespace ostrel
