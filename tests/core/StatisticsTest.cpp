// SPDX-License-Identifier: GPL-3.0-or-later
#include "Statistics.h"

#include "CaseName.h"
#include "ModelSetFixture.h"
#include "NumberMask.h"

#include <cmath>
#include <gtest/gtest.h>

namespace ostrel {
namespace {

using test::modelSet;

TEST(ThreadedStatistics, WorkedExample) {
    ModelSet set = test::workedExample();
    ASSERT_TRUE(computeStatistics(set));
    EXPECT_EQ(set.bestIndex(), 2u);
    EXPECT_EQ(set.minAic(), 202.0);
    const double sum = 1 + std::exp(-1.0) + 2 * std::exp(-2.0) + std::exp(-6.0);
    EXPECT_DOUBLE_EQ(set.weightSum(), sum);
    const double deltas[] = {2, 0, 4, 4, 12};
    for (std::size_t i = 0; i < set.count(); ++i) {
        const ModelEntry m = set.model(i);
        EXPECT_EQ(m.deltaAic, deltas[i]);
        EXPECT_DOUBLE_EQ(m.weight, std::exp(-deltas[i] / 2) / sum);
        EXPECT_DOUBLE_EQ(m.evidenceRatio, std::exp(deltas[i] / 2));
    }
    EXPECT_EQ(set.model(1).evidenceRatio, 1.0);
}

TEST(ThreadedStatistics, TiesKeepTheFirstModelAsTheBest) {
    ModelSet set = modelSet({10, 8, 8, 9});
    ASSERT_TRUE(computeStatistics(set));
    EXPECT_EQ(set.bestIndex(), 2u);
    EXPECT_EQ(set.model(1).deltaAic, 0.0);
    EXPECT_EQ(set.model(2).deltaAic, 0.0);
    EXPECT_EQ(set.model(1).weight, set.model(2).weight);
    EXPECT_EQ(set.model(2).evidenceRatio, 1.0);
}

TEST(ThreadedStatistics, AllEqualGivesEqualWeights) {
    ModelSet set = modelSet({50, 50, 50, 50});
    ASSERT_TRUE(computeStatistics(set));
    EXPECT_EQ(set.bestIndex(), 1u);
    for (std::size_t i = 0; i < set.count(); ++i) {
        const ModelEntry m = set.model(i);
        EXPECT_EQ(m.deltaAic, 0.0);
        EXPECT_EQ(m.weight, 0.25);
        EXPECT_EQ(m.evidenceRatio, 1.0);
    }
}

TEST(ThreadedStatistics, NegativeValues) {
    ModelSet set = modelSet({-10, -12});
    ASSERT_TRUE(computeStatistics(set));
    EXPECT_EQ(set.bestIndex(), 2u);
    EXPECT_EQ(set.minAic(), -12.0);
    EXPECT_EQ(set.model(0).deltaAic, 2.0);
    EXPECT_EQ(set.model(1).deltaAic, 0.0);
}

TEST(ThreadedStatistics, TheSentinelNeverWins) {
    ModelSet onlySentinels = modelSet({kAicSentinel, 1e12});
    EXPECT_FALSE(computeStatistics(onlySentinels));
    EXPECT_EQ(onlySentinels.bestIndex(), 0u);
    EXPECT_FALSE(onlySentinels.hasStatistics());

    ModelSet mixed = modelSet({kAicSentinel, 100});
    ASSERT_TRUE(computeStatistics(mixed));
    EXPECT_EQ(mixed.bestIndex(), 2u);
    EXPECT_EQ(mixed.model(0).deltaAic, kAicSentinel - 100);
    EXPECT_EQ(NumberMask::evidenceRatio(mixed.model(0).evidenceRatio), ">99999");
}

struct ThresholdCase {
    double delta;
    std::string weight;
    std::string ratio;
};

class ThresholdTest : public testing::TestWithParam<ThresholdCase> {};

// Two models; the figures shown for the weaker one.
TEST_P(ThresholdTest, WeakerModelAsReported) {
    ModelSet set = modelSet({0, GetParam().delta});
    ASSERT_TRUE(computeStatistics(set));
    const ModelEntry weaker = set.model(1);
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
    ModelSet overflow = modelSet({0, 1430});
    ASSERT_TRUE(computeStatistics(overflow));
    EXPECT_GT(overflow.model(1).weight, 0.0);
    EXPECT_TRUE(std::isinf(overflow.model(1).evidenceRatio));

    ModelSet underflow = modelSet({0, 1500});
    ASSERT_TRUE(computeStatistics(underflow));
    EXPECT_EQ(underflow.model(1).weight, 0.0);
    EXPECT_TRUE(std::isinf(underflow.model(1).evidenceRatio));
    EXPECT_EQ(underflow.model(0).weight, 1.0);
    EXPECT_EQ(NumberMask::evidenceRatio(underflow.model(1).evidenceRatio), ">99999");

    ModelSet finite = modelSet({0, 1400});
    ASSERT_TRUE(computeStatistics(finite));
    EXPECT_TRUE(std::isfinite(finite.model(1).evidenceRatio));
}

TEST(ThreadedStatistics, ExtremeButAcceptedValuesKeepFiniteDifferences) {
    const double largest = std::numeric_limits<double>::max() / 2;
    ModelSet set = modelSet({-largest, largest});
    ASSERT_TRUE(computeStatistics(set));
    EXPECT_TRUE(std::isfinite(set.model(1).deltaAic));
    EXPECT_EQ(set.model(1).weight, 0.0);
}

} // namespace
} // namespace ostrel

namespace ostrel {
namespace {

TEST(ThreadedStatistics, NoDifferenceIsANegativeZero) {
    ModelSet set = test::modelSet({0.0, -0.0});
    ASSERT_TRUE(computeStatistics(set));
    for (std::size_t i = 0; i < set.count(); ++i)
        EXPECT_FALSE(std::signbit(set.model(i).deltaAic)) << i;
}

} // namespace
} // namespace ostrel
