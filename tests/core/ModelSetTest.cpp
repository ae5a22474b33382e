// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelSet.h"

#include "ModelSetFixture.h"
#include "Statistics.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace ostrel {
namespace {

// The states in which a set holds no statistics.
struct UncomputedCase {
    const char* label;
    std::function<ModelSet()> make;
};

class UncomputedSetTest : public testing::TestWithParam<UncomputedCase> {};

TEST_P(UncomputedSetTest, FiguresCannotBeRead) {
    const ModelSet set = GetParam().make();
    EXPECT_FALSE(set.hasStatistics());
    EXPECT_EQ(set.bestIndex(), 0u);
    EXPECT_THROW(set.best(), std::logic_error);
    EXPECT_THROW(set.minAic(), std::logic_error);
    EXPECT_THROW(set.weightSum(), std::logic_error);
    if (set.count() > 0) {
        EXPECT_THROW(set.model(0), std::logic_error);
        EXPECT_EQ(set.name(0), "M1"); // what was read stays readable
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, UncomputedSetTest,
    testing::Values(UncomputedCase{"Empty", [] { return ModelSet(); }},
                    UncomputedCase{"JustRead",
                                   [] {
                                       return test::modelSet({3, 1});
                                   }},
                    UncomputedCase{"NoAicBelowTheSentinel",
                                   [] {
                                       ModelSet set = test::modelSet({kAicSentinel, 1e12});
                                       computeStatistics(set);
                                       return set;
                                   }},
                    UncomputedCase{"ModelAddedAfterComputing",
                                   [] {
                                       ModelSet set = test::modelSet({3, 1});
                                       computeStatistics(set);
                                       set.add("M3", 0);
                                       return set;
                                   }},
                    UncomputedCase{"Cleared",
                                   [] {
                                       ModelSet set = test::modelSet({3, 1});
                                       computeStatistics(set);
                                       set.clear();
                                       return set;
                                   }}),
    [](const testing::TestParamInfo<UncomputedCase>& info) { return info.param.label; });

TEST(ModelSet, IndexesPastTheEndAreRefused) {
    ModelSet set = test::modelSet({3, 1});
    ASSERT_TRUE(computeStatistics(set));
    EXPECT_THROW(set.model(2), std::out_of_range);
    EXPECT_THROW(set.name(2), std::out_of_range);
    EXPECT_THROW(set.aic(2), std::out_of_range);
    EXPECT_EQ(set.best().name, "M2");
}

// Models are stored in blocks: each keeps its own name and value across block boundaries.
TEST(ModelSet, ManyModelsKeepTheirNamesAndValues) {
    constexpr std::size_t kModels = 200'000;
    ModelSet set;
    for (std::size_t i = 0; i < kModels; ++i)
        set.add(std::to_string(i), static_cast<double>(i) / 4);
    ASSERT_EQ(set.count(), kModels);
    const std::size_t probes[] = {0, 65'535, 65'536, 131'071, 131'072, kModels - 1};
    for (std::size_t i : probes) {
        EXPECT_EQ(set.name(i), std::to_string(i)) << i;
        EXPECT_EQ(set.aic(i), static_cast<double>(i) / 4) << i;
    }
    ASSERT_TRUE(computeStatistics(set));
    EXPECT_EQ(set.bestIndex(), 1u);
    EXPECT_EQ(set.model(kModels - 1).deltaAic, static_cast<double>(kModels - 1) / 4);
}

TEST(ModelSet, NamesOfEveryLengthUpToTheLongest) {
    // Eight four-byte characters: the longest name the reader keeps.
    std::string longest;
    for (int i = 0; i < 8; ++i)
        longest += "\U0001F600";
    const ModelSet set = test::namedModelSet({{"", 1}, {"a", 2}, {longest, 3}});
    EXPECT_EQ(set.name(0), "");
    EXPECT_EQ(set.name(1), "a");
    EXPECT_EQ(set.name(2), longest);
}

} // namespace
} // namespace ostrel
