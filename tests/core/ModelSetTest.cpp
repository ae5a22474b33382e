// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ModelSet.h"

#include "ModelSetFixture.h"
#include "model/Criterion.h"
#include "model/RepeatedName.h"
#include "model/Statistics.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel {
namespace {

// Sets of which no statistics can be worked out: nothing comes back, and what was read stays
// readable.
struct NoStatisticsCase {
    const char* label;
    std::function<ModelSet()> make;
    Criterion criterion;
};

class NoStatisticsTest : public testing::TestWithParam<NoStatisticsCase> {};

TEST_P(NoStatisticsTest, ComputingGivesNothing) {
    const ModelSet set = GetParam().make();
    EXPECT_FALSE(Statistics::compute(set, GetParam().criterion));
    if (set.count() > 0) {
        EXPECT_EQ(set.name(0), "M1");
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, NoStatisticsTest,
    testing::Values(NoStatisticsCase{"Empty", [] { return ModelSet(); }, {}},
                    NoStatisticsCase{"NoAicBelowTheSentinel",
                                     [] {
                                         return test::modelSet({kValueSentinel, 1e12});
                                     },
                                     {}},
                    NoStatisticsCase{"Cleared",
                                     [] {
                                         ModelSet set = test::modelSet({3, 1});
                                         EXPECT_TRUE(Statistics::compute(set));
                                         set.clear();
                                         return set;
                                     },
                                     {}},
                    // The AIC lies below the sentinel, its AICc does not: the criterion's
                    // values are what is searched.
                    NoStatisticsCase{"NoAiccBelowTheSentinel",
                                     [] {
                                         ModelSet set;
                                         set.add("M1", kValueSentinel - 0.25, 1.0);
                                         set.add("M2", kValueSentinel, 1.0);
                                         return set;
                                     },
                                     Criterion(Criterion::Kind::Aicc, 10.0)}),
    [](const testing::TestParamInfo<NoStatisticsCase>& info) { return info.param.label; });

// Statistics answer for the models they were computed from and for no model added since.
TEST(ModelSet, ModelsAddedAfterComputingHaveNoFigures) {
    ModelSet set = test::modelSet({3, 1});
    const Statistics statistics = test::computed(set);
    set.add("M3", 0);
    EXPECT_EQ(statistics.model(set, 1).delta, 0.0);
    EXPECT_THROW(statistics.model(set, 2), std::out_of_range);
    EXPECT_THROW(statistics.weight(2), std::out_of_range);
    set.clear();
    EXPECT_THROW(statistics.model(set, 0), std::out_of_range);
}

TEST(ModelSet, IndexesPastTheEndAreRefused) {
    ModelSet set = test::modelSet({3, 1});
    const Statistics statistics = test::computed(set);
    EXPECT_THROW(statistics.model(set, 2), std::out_of_range);
    EXPECT_THROW(set.name(2), std::out_of_range);
    EXPECT_THROW(set.aic(2), std::out_of_range);
    EXPECT_THROW(set.k(2), std::out_of_range);
    EXPECT_EQ(set.k(1), 0.0);
    EXPECT_EQ(statistics.best(set).name, "M2");
    EXPECT_THROW(set.add(std::string(ModelSet::kLongestName + 1, 'x'), 1), std::length_error);
    EXPECT_EQ(set.count(), 2u);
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
    const Statistics statistics = test::computed(set);
    EXPECT_EQ(statistics.bestIndex(), 1u);
    EXPECT_EQ(statistics.model(set, kModels - 1).delta, static_cast<double>(kModels - 1) / 4);
}

// Short names lie in a model's own record, longer ones apart: both read back whole, the longest
// the reader keeps (eight four-byte characters) and the longest a set takes included.
TEST(ModelSet, NamesOfEveryLengthReadBackWhole) {
    std::vector<std::string> names;
    for (std::size_t length = 0; length <= 40; ++length)
        names.push_back(std::string(length, static_cast<char>('a' + length % 26)));
    std::string emoji;
    for (int i = 0; i < 8; ++i)
        emoji += "\U0001F600";
    names.push_back(emoji);
    names.push_back(std::string(ModelSet::kLongestName, 'z'));
    ModelSet set;
    for (const std::string& name : names)
        set.add(name, 1);
    ASSERT_EQ(set.count(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(set.name(i), names[i]) << i;
    // An empty field can reach the set as a view of nothing at all, without even an address.
    set.add(std::string_view(), 2);
    EXPECT_EQ(set.name(names.size()), "");
}

// A set appended to another holds what adding every model to one set gives, wherever the blocks
// of either end, long names included.
class ModelSetAppendTest : public testing::TestWithParam<std::pair<std::size_t, std::size_t>> {};

TEST_P(ModelSetAppendTest, EqualsAddingEveryModelInOrder) {
    const auto [firstCount, secondCount] = GetParam();
    const auto nameOf = [](std::size_t i) {
        return i % 7 == 0 ? "long name number " + std::to_string(i) : std::to_string(i);
    };
    // Many ties; the two smallest, equal, are the last two models, in the second set when it
    // has them.
    const std::size_t total = firstCount + secondCount;
    const auto aicOf = [total](std::size_t i) {
        return i + 2 >= total ? -1.0 : static_cast<double>((i * 7919) % 1009) + 0.25;
    };
    ModelSet first;
    ModelSet second;
    ModelSet whole;
    for (std::size_t i = 0; i < total; ++i) {
        (i < firstCount ? first : second).add(nameOf(i), aicOf(i));
        whole.add(nameOf(i), aicOf(i));
    }
    first.append(std::move(second));
    EXPECT_EQ(second.count(), 0u);
    ASSERT_EQ(first.count(), whole.count());
    for (std::size_t i = 0; i < whole.count(); ++i) {
        ASSERT_EQ(first.name(i), whole.name(i)) << i;
        ASSERT_EQ(first.aic(i), whole.aic(i)) << i;
    }
    EXPECT_EQ(first.smallestAicNumber(), whole.smallestAicNumber());
    EXPECT_EQ(first.smallestAicNumber(), total - 1);
    EXPECT_EQ(first.smallestAic(), -1.0);
    const Statistics statistics = test::computed(first);
    EXPECT_EQ(statistics.bestIndex(), total - 1);
    EXPECT_EQ(statistics.smallestValue(), -1.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ModelSetAppendTest,
                         testing::Values(std::pair<std::size_t, std::size_t>{0, 5},
                                         std::pair<std::size_t, std::size_t>{5, 0},
                                         std::pair<std::size_t, std::size_t>{1, 1},
                                         std::pair<std::size_t, std::size_t>{3, 4},
                                         std::pair<std::size_t, std::size_t>{65'535, 2},
                                         std::pair<std::size_t, std::size_t>{65'536, 65'536},
                                         std::pair<std::size_t, std::size_t>{100'000, 170'001},
                                         std::pair<std::size_t, std::size_t>{100'000, 65'636}));

} // namespace
} // namespace ostrel

namespace ostrel {
namespace {

// The first repeated name in file order is found with the first model of that name; names that
// differ in letter case, or in a byte past a long common start, are different names.
TEST(RepeatedNameTest, FindsTheFirstRepeatInFileOrder) {
    const std::string longName(ModelSet::kLongestName, 'x');
    std::string longOther = longName;
    longOther.back() = 'y';
    const struct {
        std::vector<std::string> names;
        std::optional<RepeatedName> expected;
    } cases[] = {
        {{"a", "b", "c"}, std::nullopt},
        {{"a", "A", "a "}, std::nullopt},
        {{longName, longOther}, std::nullopt},
        {{"a", "b", "a"}, RepeatedName{0, 2}},
        {{"a", "b", "c", "b", "a"}, RepeatedName{1, 3}},
        {{"a", "a", "a"}, RepeatedName{0, 1}},
        {{"", "x", ""}, RepeatedName{0, 2}},
        {{longName, "z", longName}, RepeatedName{0, 2}},
    };
    for (const auto& c : cases) {
        ModelSet set;
        for (const std::string& name : c.names)
            set.add(name, 1.0);
        EXPECT_EQ(RepeatedName::find(set), c.expected) << testing::PrintToString(c.names);
    }
}

// Across the set's blocks, among many names.
TEST(RepeatedNameTest, FindsARepeatAmongManyModels) {
    ModelSet set;
    const std::size_t count = 3 * ModelSet::kBlockModels;
    for (std::size_t i = 0; i < count; ++i)
        set.add("M" + std::to_string(i), 1.0);
    EXPECT_FALSE(RepeatedName::find(set));
    set.add("M" + std::to_string(count - 7), 1.0);
    set.add("M5", 1.0);
    EXPECT_EQ(RepeatedName::find(set), (RepeatedName{count - 7, count}));
}

} // namespace
} // namespace ostrel
