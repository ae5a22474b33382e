// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ChartLabels.h"

#include "text/Utf8Text.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {
namespace {

std::vector<std::string> labelsOf(const std::vector<std::string_view>& names) {
    return ChartLabels::of(names, 24);
}

// The start and the end stay, where formulas differ; a cut never splits a character.
TEST(ChartLabels, MiddleCutKeepsBothEnds) {
    const struct {
        std::string name;
        std::size_t longest;
        std::string label;
    } cases[] = {
        {"abundance ~ elevation", 24, "abundance ~ elevation"},
        {"abundance ~ elevation + forest_cover + slope", 24, "abundance ~ \u2026ver + slope"},
        {"abundance ~ elevation + forest_cover + aspect", 24, "abundance ~ \u2026er + aspect"},
        {std::string(24, 'x'), 24, std::string(24, 'x')},
        {std::string(25, 'x'), 24, std::string(12, 'x') + "\u2026" + std::string(11, 'x')},
        {"\u00e9\u00e9\u00e9\u2206\u2206\u2206\U0001F600\U0001F600", 5,
         "\u00e9\u00e9\u2026\U0001F600\U0001F600"},
        {"abcdef", 3, "a\u2026f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChartLabels::middleCut(c.name, c.longest), c.label) << c.name;
}

// Names whose middle cuts meet are told apart by the part where they differ, however alike
// their ends; the same name twice keeps one label.
TEST(ChartLabels, DifferentNamesNeverShareALabel) {
    const std::string prefix = "abundance ~ elevation + forest_cover + ";
    const std::string suffix = " + I(elevation^2) + canopy_height + soil_moisture";
    const struct {
        const char* what;
        std::vector<std::string> names;
    } cases[] = {
        {"short names stay whole", {"A1", "A2", "B1"}},
        {"a term in the middle", {prefix + "slope" + suffix, prefix + "aspect" + suffix}},
        {"one term more",
         {prefix + "slope" + suffix, prefix + "slope + aspect" + suffix, prefix + suffix}},
        {"a long middle differing in its middle",
         {prefix + std::string(30, 'a') + "1" + std::string(30, 'b') + suffix,
          prefix + std::string(30, 'a') + "2" + std::string(30, 'b') + suffix,
          prefix + std::string(30, 'a') + "3" + std::string(30, 'b') + suffix}},
        {"a name alike another's cut",
         {"abundance ~ \u2026ver + slope", "abundance ~ elevation + forest_cover + slope"}},
        {"multi-byte characters",
         {"\u03b2\u2206 " + std::string(30, 'x') + " \u00e9\u00e9",
          "\u03b2\u2206 " + std::string(29, 'x') + "y \u00e9\u00e9"}},
        {"the same name twice", {prefix + "slope" + suffix, prefix + "slope" + suffix}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string_view> names(c.names.begin(), c.names.end());
        const std::vector<std::string> labels = labelsOf(names);
        ASSERT_EQ(labels.size(), names.size()) << c.what;
        std::set<std::pair<std::string, std::string_view>> pairs;
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_LT(Utf8Text::length(labels[i]), 64u) << c.what << ": " << labels[i];
            EXPECT_EQ(Utf8Text::repaired(labels[i]), labels[i]) << c.what;
            pairs.emplace(labels[i], names[i]);
        }
        // Each label stands for one name, and each name has one label.
        std::set<std::string> distinctLabels;
        std::set<std::string_view> distinctNames(names.begin(), names.end());
        for (const auto& [label, name] : pairs)
            distinctLabels.insert(label);
        EXPECT_EQ(pairs.size(), distinctNames.size()) << c.what;
        EXPECT_EQ(distinctLabels.size(), distinctNames.size()) << c.what;
    }
}

// Where cuts meet, the labels show the shared start and end cut and the differing part whole.
TEST(ChartLabels, MeetingCutsShowWhereTheNamesDiffer) {
    const std::string prefix = "abundance ~ elevation + forest_cover + ";
    const std::string suffix = " + I(elevation^2) + canopy_height + soil_moisture";
    const std::string slope = prefix + "slope" + suffix;
    const std::string aspect = prefix + "aspect" + suffix;
    EXPECT_EQ(labelsOf({slope, aspect}),
              (std::vector<std::string>{"abundance ~ \u2026slope\u2026il_moisture",
                                        "abundance ~ \u2026aspect\u2026il_moisture"}));
    // Labels that do not meet keep the usual cut.
    const std::string other = "richness ~ elevation + forest_cover + slope + aspect";
    EXPECT_EQ(labelsOf({slope, aspect, other})[2], ChartLabels::middleCut(other, 24));
}

} // namespace
} // namespace ostrel
