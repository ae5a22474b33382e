// SPDX-License-Identifier: GPL-3.0-or-later
#include "WeightChart.h"

#include "ModelSetFixture.h"
#include "NumberMask.h"
#include "Ranking.h"
#include "RunningTotal.h"
#include "Statistics.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel {
namespace {

constexpr ChartTitle kTitle{"AIC", "models.txt"};

std::string chart(const ModelSet& set, const Statistics& statistics, const Ranking& ranking) {
    std::ostringstream out;
    WeightChart::write(out, set, statistics, ranking, kTitle);
    return out.str();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t pos = text.find(part); pos != std::string::npos;
         pos = text.find(part, pos + 1))
        ++count;
    return count;
}

TEST(WeightChart, ScalesReachTheLargestWeightInRoundSteps) {
    struct Case {
        double largest;
        double step;
        std::size_t steps;
        int decimals;
    };
    const Case cases[] = {
        {0.6094, 0.2, 4, 1}, {1.0, 0.2, 5, 1},     {0.5, 0.1, 5, 1},       {0.25, 0.05, 5, 2},
        {0.9, 0.2, 5, 1},    {0.0604, 0.02, 4, 2}, {0.000148, 5e-5, 3, 5}, {1.3e-7, 5e-8, 3, 8},
    };
    for (const Case& c : cases) {
        const WeightChart::Scale scale = WeightChart::scaleReaching(c.largest);
        EXPECT_EQ(scale.step, c.step) << c.largest;
        EXPECT_EQ(scale.steps, c.steps) << c.largest;
        EXPECT_EQ(scale.decimals, c.decimals) << c.largest;
        EXPECT_GE(scale.top(), c.largest);
    }
}

TEST(WeightChart, WorkedExampleBestFirstWithItsConfidenceSet) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    const std::string svg = chart(set, statistics, Ranking::bestFirst(set, statistics, 0.9));
    EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    EXPECT_NE(svg.find("<title>Akaike weights by AIC: models.txt</title>"), std::string::npos);
    EXPECT_NE(svg.find(">5 models, best first; 4 in the confidence set</text>"), std::string::npos);
    EXPECT_NE(svg.find(">confidence set, P = 0.9</text>"), std::string::npos);
    // Rank order, each name beside its bar and its weight at the bar's end.
    std::size_t last = 0;
    for (const std::string name : {"A2", "A1", "B1", "B2", "C1"}) {
        const std::size_t at = svg.find(" text-anchor=\"end\">" + name + "</text>");
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, last) << name;
        last = at;
    }
    for (const std::string weight : {"0.6094", "0.2242", "0.0825", "0.0015"})
        EXPECT_NE(svg.find(">" + weight + "</text>"), std::string::npos) << weight;
    EXPECT_EQ(occurrences(svg, "fill=\"#800002\"/>"), 2u); // the best bar and its legend key
    EXPECT_EQ(occurrences(svg, "fill=\"#3d67a8\"/>"), 5u);
}

TEST(WeightChart, WithoutALevelNoSetIsShown) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    const std::string svg = chart(set, statistics, Ranking::bestFirst(set, statistics));
    EXPECT_EQ(svg.find("confidence set"), std::string::npos);
    EXPECT_EQ(svg.find("#fff8cc"), std::string::npos);
}

TEST(WeightChart, ModelsTiedForBestAreAllRed) {
    ModelSet set = test::modelSet({5, 3, 3, 9});
    const Statistics statistics = test::computed(set);
    EXPECT_EQ(occurrences(chart(set, statistics, Ranking::bestFirst(set, statistics)),
                          "fill=\"#800002\"/>"),
              3u);
}

// Beyond 99 bars the rest is one bar, labelled with its count and summed weight.
TEST(WeightChart, TheRestBeyondNinetyNineIsOneBar) {
    struct Case {
        std::size_t count;
        std::string label;
    };
    const Case cases[] = {{99, ""}, {100, "1 model more"}, {100000, "99901 models more"}};
    for (const Case& c : cases) {
        std::vector<double> aics;
        for (std::size_t i = 0; i < c.count; ++i)
            aics.push_back(100.0 + static_cast<double>(i % 1000) * 0.01);
        ModelSet set = test::modelSet(aics);
        const Statistics statistics = test::computed(set);
        const Ranking ranking = Ranking::bestFirst(set, statistics);
        const std::string svg = chart(set, statistics, ranking);
        EXPECT_LT(svg.size(), 100'000u) << c.count;
        EXPECT_EQ(occurrences(svg, "<g>"), c.label.empty() ? c.count : 100u) << c.count;
        if (c.label.empty())
            continue;
        RunningTotal rest;
        Ranking::Walk walk = ranking.walk(set, statistics);
        TableRow row;
        for (std::size_t position = 0; walk.next(row); ++position)
            if (position >= WeightChart::kMostBars)
                rest.add(row.model.weight);
        EXPECT_NE(svg.find(">" + c.label + "</text>"), std::string::npos) << c.count;
        EXPECT_NE(svg.find("<title>" + c.label + ": weight " + NumberMask::weight(rest.total()) +
                           " together</title>"),
                  std::string::npos)
            << c.count;
    }
}

TEST(WeightChart, NamesAreXmlTextAndLongOnesAreCut) {
    const std::string longName(40, 'x');
    ModelSet set = test::namedModelSet({{"a<b>&\"c\"", 1}, {longName, 2}, {"\x01z", 3}});
    const Statistics statistics = test::computed(set);
    const std::string svg = chart(set, statistics, Ranking::bestFirst(set, statistics));
    EXPECT_NE(svg.find(">a&lt;b&gt;&amp;&quot;c&quot;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">" + std::string(23, 'x') + "\u2026</text>"), std::string::npos);
    EXPECT_NE(svg.find("<title>" + longName + ": rank 2"), std::string::npos);
    EXPECT_NE(svg.find("> z</text>"), std::string::npos);
}

TEST(WeightChart, NeedsRankedRows) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    std::ostringstream out;
    EXPECT_THROW(WeightChart::write(out, set, statistics, Ranking(), kTitle),
                 std::invalid_argument);
    EXPECT_TRUE(out.str().empty());
}

} // namespace
} // namespace ostrel
