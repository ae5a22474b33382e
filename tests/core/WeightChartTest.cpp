// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/WeightChart.h"

#include "ModelSetFixture.h"
#include "ShownMarks.h"
#include "model/Ranking.h"
#include "model/RunningTotal.h"
#include "model/Statistics.h"
#include "writing/NumberMask.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel {
namespace {

// Gives the criterion name and the file name shown in the subtitle. Later aggregates add, in
// order, a title, a top count and whether the axis is fitted; this test calls that last option
// fitted.
const ChartOptions kOptions{"AIC", "models.txt"};

std::string chart(const ModelSet& set, const Statistics& statistics, const Ranking& ranking,
                  const ChartOptions& options = kOptions) {
    // The chart is written to a string stream so that each test can search the SVG as text.
    std::ostringstream out;
    WeightChart::write(out, set, statistics, ranking, options);
    return out.str();
}

// The number in an attribute of the first element that holds `mark`, as in <rect x="40.0" ...>.
double attributeOf(const std::string& svg, const std::string& mark, const std::string& name) {
    // Finds the mark, then goes back to the '<' that opens the element holding it.
    const std::size_t element = svg.rfind('<', svg.find(mark));
    // Skips the space, the name, '=' and the opening quote: for "x", ` x="` is 4 characters, the
    // name's size plus 3.
    const std::size_t value = svg.find(" " + name + "=\"", element) + name.size() + 3;
    return std::stod(svg.substr(value, svg.find('"', value) - value));
}

// The search resumes one byte past each match, so overlapping matches are counted too.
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
    // Each case gives the largest weight, then the expected step, number of steps and decimals.
    // For example, 0.6094 gives 4 steps of 0.2, reaching 0.8 with one decimal. 0.25 gives 5 steps
    // of 0.05, reaching exactly 0.25, so 2 decimals are needed. 0.000148 gives 3 steps of 5e-5
    // with 5 decimals. The step is compared with EXPECT_EQ, so it must equal these doubles
    // exactly.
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
    // A level of 0.9 draws the confidence set; the subtitle must count 4 of the 5 models in it.
    const std::string svg = chart(set, statistics, Ranking::bestFirst(set, statistics, 0.9));
    EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    EXPECT_NE(svg.find("<title>Akaike weights</title>"), std::string::npos);
    EXPECT_NE(svg.find(" font-weight=\"bold\">Akaike weights</text>"), std::string::npos);
    EXPECT_NE(svg.find(">models.txt: 5 models, best first; 4 in the confidence set</text>"),
              std::string::npos);
    EXPECT_NE(svg.find(">confidence set, P = 0.9</text>"), std::string::npos);
    // Rank order, each name beside its bar and its weight at the bar's end.
    std::size_t last = 0;
    // Each name is a std::string so that + can join it to the literal. Every label must be found
    // after the one before it, which checks the rank order A2, A1, B1, B2, C1.
    for (const std::string name : {"A2", "A1", "B1", "B2", "C1"}) {
        const std::size_t at = svg.find(" text-anchor=\"end\">" + name + "</text>");
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, last) << name;
        last = at;
    }
    // The weights are shown with three decimals at the ends of the bars.
    for (const std::string weight : {"0.609", "0.224", "0.082", "0.002"})
        EXPECT_NE(svg.find(">" + weight + "</text>"), std::string::npos) << weight;
    EXPECT_EQ(occurrences(svg, "fill=\"#800002\"/>"), 2u); // the best bar and its legend key
    EXPECT_EQ(occurrences(svg, "fill=\"#3d67a8\"/>"), 5u);
}

TEST(WeightChart, WithoutALevelNoSetIsShown) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    const std::string svg = chart(set, statistics, Ranking::bestFirst(set, statistics));
    // With no level, neither the words "confidence set" nor any element filled #fff8cc may appear.
    EXPECT_EQ(svg.find("confidence set"), std::string::npos);
    EXPECT_EQ(svg.find("#fff8cc"), std::string::npos);
}

TEST(WeightChart, ModelsTiedForBestAreAllRed) {
    // Two of the AICs tie at 3 for best. Their two bars plus the legend key give three red fills.
    ModelSet set = test::modelSet({5, 3, 3, 9});
    const Statistics statistics = test::computed(set);
    EXPECT_EQ(occurrences(chart(set, statistics, Ranking::bestFirst(set, statistics)),
                          "fill=\"#800002\"/>"),
              3u);
}

// Beyond 99 bars, or the best N of top, the rest is one bar, labelled with its count and
// summed weight.
TEST(WeightChart, TheRestBeyondTheTopIsOneBar) {
    // Each case gives the model count, the optional top, the number of bars expected and the label
    // of the rest bar, which is empty when there is none.
    struct Case {
        std::size_t count;
        std::optional<std::size_t> top;
        std::size_t bars;
        std::string label;
    };
    const Case cases[] = {
        {99, std::nullopt, 99, ""},
        {100, std::nullopt, 100, "1 model more"},
        {100000, std::nullopt, 100, "99901 models more"},
        {40, 10, 11, "30 models more"},
        {40, 39, 40, "1 model more"},
        {40, 40, 40, ""},
        {5, 1, 2, "4 models more"},
        {5, 99, 5, ""},
    };
    for (const Case& c : cases) {
        std::vector<double> aics;
        for (std::size_t i = 0; i < c.count; ++i)
            aics.push_back(100.0 + static_cast<double>(i % 1000) * 0.01);
        ModelSet set = test::modelSet(aics);
        const Statistics statistics = test::computed(set);
        const Ranking ranking = Ranking::bestFirst(set, statistics);
        const std::string svg =
            chart(set, statistics, ranking, {"AIC", "m.txt", std::nullopt, c.top});
        // Even 100000 models must keep the SVG under 100000 bytes, which rules out writing an
        // element for each model.
        EXPECT_LT(svg.size(), 100'000u) << c.count;
        // Each bar is one <g> group. Without a top, 100 models give 99 bars plus the rest bar. A
        // top of 10 of 40 gives 10 bars plus 1. A top of 40 of 40 leaves nothing over, so there is
        // no rest bar.
        EXPECT_EQ(occurrences(svg, "<g>"), c.bars) << c.count;
        if (c.label.empty())
            continue;
        // The last bar is the rest, so the models drawn singly are one fewer than the bars.
        const std::size_t drawn = c.bars - 1;
        RunningTotal rest;
        Ranking::Walk walk = ranking.walk(set, statistics);
        TableRow row;
        // Walks the ranking in the chart's order and sums the weights from position drawn onward,
        // giving the weight the rest bar's tooltip must show.
        for (std::size_t position = 0; walk.next(row); ++position)
            if (position >= drawn)
                rest.add(row.model.weight);
        EXPECT_NE(svg.find(">" + c.label + "</text>"), std::string::npos) << c.count;
        EXPECT_NE(svg.find("<title>" + c.label + ": weight " + NumberMask::weight(rest.total()) +
                           " together</title>"),
                  std::string::npos)
            << c.count;
        // The subtitle must give both counts. For 100000 models that is the best 99 drawn and the
        // other 99901 as one bar.
        EXPECT_NE(svg.find("; the best " + std::to_string(drawn) + " drawn, the other " +
                           std::to_string(c.count - drawn) + " as one bar"),
                  std::string::npos)
            << c.count;
    }
}

TEST(WeightChart, NamesAreXmlTextAndLongOnesAreCutInTheMiddle) {
    const std::string longName = "abundance ~ elevation + forest_cover + slope";
    // The names test XML escaping, a long name cut, and a control character at the start of a
    // name.
    ModelSet set = test::namedModelSet({{"a<b>&\"c\"", 1}, {longName, 2}, {"\x01z", 3}});
    const Statistics statistics = test::computed(set);
    const std::string svg = chart(set, statistics, Ranking::bestFirst(set, statistics));
    EXPECT_NE(svg.find(">a&lt;b&gt;&amp;&quot;c&quot;</text>"), std::string::npos);
    // The cut keeps "abundance ~ " (12 characters) and "ver + slope" (11 characters) around an
    // ellipsis, 24 characters in all. The tooltip keeps the whole name.
    EXPECT_NE(svg.find(">abundance ~ \u2026ver + slope</text>"), std::string::npos);
    EXPECT_NE(svg.find("<title>" + longName + ": rank 2"), std::string::npos);
    // \x01 is written as a blank, so the label shows " z".
    EXPECT_NE(svg.find("> z</text>"), std::string::npos);
}

// A name's marks and controls of direction and its line separators show as U+FFFD in its label
// and tooltip, where "\u202Eevil\u202C" was drawn "live" and the separator broke the line. A
// label in a script written right to left is isolated, in its own order and ending at the bars;
// the others are as they were.
TEST(WeightChart, NamesCannotReorderTheirLabels) {
    const std::string hebrew = "\u05DE\u05D5\u05D3\u05DC";
    ModelSet set =
        test::namedModelSet({{"\u202Eevil\u202C", 1}, {"ab\u2028cd", 2}, {hebrew, 3}, {"A1", 4}});
    const Statistics statistics = test::computed(set);
    const std::string svg = chart(set, statistics, Ranking::bestFirst(set, statistics));
    // The direction controls and the line separator must not appear anywhere in the SVG, whether
    // in labels, tooltips or titles.
    for (const std::string character : {"\u202E", "\u202C", "\u2028"})
        EXPECT_EQ(svg.find(character), std::string::npos) << svg;
    const std::string plain = " text-anchor=\"end\">";
    EXPECT_NE(svg.find(plain + kFffd + "evil" + kFffd + "</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<title>" + kFffd + "evil" + kFffd + ": rank 1,"), std::string::npos);
    EXPECT_NE(svg.find(plain + "ab" + kFffd + "cd</text>"), std::string::npos);
    EXPECT_NE(svg.find(" text-anchor=\"end\" direction=\"ltr\" unicode-bidi=\"isolate\">" + hebrew +
                       "</text>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<title>" + hebrew + ": rank 3,"), std::string::npos);
    EXPECT_NE(svg.find(plain + "A1</text>"), std::string::npos);
    // Only the Hebrew label has the isolate attributes; the Latin names, and "evil" with its
    // replaced controls, stay plain.
    EXPECT_EQ(occurrences(svg, "unicode-bidi"), 1u);
}

// Two names that meet when cut widen the column of labels to tell them apart; a third long name
// then takes the room it has, beyond the usual cut, both ends kept.
TEST(WeightChart, LongNamesTakeTheRoomThatNamesToldApartMake) {
    // This name and the canopy one share "abundance ~ " and "tness_index", so the usual 12 + 11
    // cut would make them identical. The middle part "forest" must show to tell them apart.
    const std::string meeting = "abundance ~ elevation + forest + wetness_index";
    const std::string other = "abundance ~ slope + aspect + road_distance + grazing";
    ModelSet set = test::namedModelSet(
        {{meeting, 1}, {"abundance ~ elevation + canopy + wetness_index", 2}, {other, 3}});
    const Statistics statistics = test::computed(set);
    const std::string svg = chart(set, statistics, Ranking::bestFirst(set, statistics));
    EXPECT_NE(svg.find(">abundance ~ \u2026forest\u2026tness_index</text>"), std::string::npos)
        << svg;
    // Finds where the third label ends, then goes back to the '>' before it. end + 7 takes in the
    // 7 characters of "grazing".
    const std::size_t end = svg.find("grazing</text>");
    ASSERT_NE(end, std::string::npos) << svg;
    const std::size_t start = svg.rfind('>', end) + 1;
    const std::string label = svg.substr(start, end + 7 - start);
    // 16 characters are kept at the front and 15 at the back, one more each way than the usual 12
    // and 11.
    EXPECT_TRUE(label.starts_with("abundance ~ slop") && label.ends_with("tance + grazing"))
        << label;
    EXPECT_EQ(occurrences(label, "\u2026"), 1u) << label;
    // Longer than the 24 characters (the ellipsis three bytes) of the usual cut.
    EXPECT_GT(label.size(), 26u) << label;
}

// The title and the weight axis name the criterion's weights; a title of one's own replaces
// the one, and the file stays in the subtitle either way.
TEST(WeightChart, TitleAndAxisNameTheCriterionsWeights) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    const Ranking ranking = Ranking::bestFirst(set, statistics);
    // The statistics stay the same throughout, and only the options change. With the fitted axis,
    // the best weight of about 0.609 gives 4 steps of 0.2, so the axis ends at 0.8, and the axis
    // label says so. A title of one's own is written with & escaped.
    const struct {
        ChartOptions options;
        std::string title;
        std::string axis;
    } cases[] = {
        {{"AIC", "m.txt"}, "Akaike weights", "Akaike weight"},
        {{"AICc", "m.txt"}, "AICc weights", "AICc weight"},
        {{"BIC", "m.txt"}, "BIC weights", "BIC weight"},
        {{"QAIC", "m.txt"}, "QAIC weights", "QAIC weight"},
        {{"QAICc", "m.txt"}, "QAICc weights", "QAICc weight"},
        {{"WAIC", "m.txt"}, "WAIC weights", "WAIC weight"},
        {{"AICc", "m.txt", "Support & doubt"}, "Support &amp; doubt", "AICc weight"},
        {{"BIC", "m.txt", std::nullopt, std::nullopt, true},
         "BIC weights",
         "BIC weight (axis ends at 0.8, not at 1)"},
    };
    for (const auto& c : cases) {
        const std::string svg = chart(set, statistics, ranking, c.options);
        EXPECT_NE(svg.find("<title>" + c.title + "</title>"), std::string::npos) << c.title;
        EXPECT_NE(svg.find(" font-weight=\"bold\">" + c.title + "</text>"), std::string::npos)
            << c.title;
        EXPECT_NE(svg.find(" text-anchor=\"middle\">" + c.axis + "</text>"), std::string::npos)
            << c.axis;
        EXPECT_NE(svg.find(">m.txt: 5 models, best first</text>"), std::string::npos) << c.title;
        EXPECT_EQ(svg.find("Akaike weights by"), std::string::npos);
    }
    // An empty title leaves the title out; the picture's own title still names the weights.
    const std::string untitled = chart(set, statistics, ranking, {"AICc", "m.txt", ""});
    // With an empty title there is no bold text element, yet the SVG's own <title> still names the
    // AICc weights.
    EXPECT_EQ(untitled.find("font-weight=\"bold\""), std::string::npos);
    EXPECT_NE(untitled.find("<title>AICc weights</title>"), std::string::npos);
}

// On the whole axis a bar's length is its weight's share of the axis from 0 to 1, however small
// the best weight; the fitted axis ends just past the largest.
TEST(WeightChart, WeightAxisRunsFromZeroToOneUnlessFitted) {
    // Twelve AICs 0.25 apart spread the weight so that the best is under 0.2. The fitted axis then
    // ends at 0.2, well short of 1.
    std::vector<double> aics;
    for (int i = 0; i < 12; ++i)
        aics.push_back(100.0 + 0.25 * i);
    ModelSet set = test::modelSet(aics);
    const Statistics statistics = test::computed(set);
    const Ranking ranking = Ranking::bestFirst(set, statistics);
    const double best = statistics.weight(0); // M1, the smallest AIC
    ASSERT_LT(best, 0.2);
    const struct {
        bool fitted;
        std::string end;
        double top;
    } cases[] = {{false, "1.0", 1.0}, {true, "0.2", 0.2}};
    for (const auto& c : cases) {
        const std::string svg =
            chart(set, statistics, ranking, {"AIC", "m.txt", std::nullopt, std::nullopt, c.fitted});
        // The x of the "0.0" tick and of the end tick give the axis length in pixels. The best,
        // red bar's width must be its weight's share of that length, and the bar must start at the
        // zero tick.
        const double zero = attributeOf(svg, ">0.0</text>", "x");
        const double end = attributeOf(svg, ">" + c.end + "</text>", "x");
        const double bar = attributeOf(svg, "fill=\"#800002\"", "width");
        EXPECT_NEAR(bar, best / c.top * (end - zero), 0.05) << c.end;
        EXPECT_EQ(attributeOf(svg, "fill=\"#800002\"", "x"), zero) << c.end;
    }
}
TEST(WeightChart, NeedsRankedRows) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    std::ostringstream out;
    // A default Ranking has no rows to draw, so write throws std::invalid_argument.
    EXPECT_THROW(WeightChart::write(out, set, statistics, Ranking(), kOptions),
                 std::invalid_argument);
    // Nothing may be written to the stream before the throw.
    EXPECT_TRUE(out.str().empty());
}

} // namespace
} // namespace ostrel
