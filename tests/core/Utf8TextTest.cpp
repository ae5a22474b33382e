// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utf8Text.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(Utf8Text, CountsCodePointsNotBytes) {
    EXPECT_EQ(Utf8Text::length(""), 0u);
    EXPECT_EQ(Utf8Text::length("A1"), 2u);
    EXPECT_EQ(Utf8Text::length("\u2206AIC"), 4u);
    EXPECT_EQ(Utf8Text::length("Mod\u00e8le\U0001F600"), 7u);
}

TEST(Utf8Text, LeadingCutsWholeCharacters) {
    EXPECT_EQ(Utf8Text::leading("LongModelName", 8), "LongMode");
    EXPECT_EQ(Utf8Text::leading("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 8),
              "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
    EXPECT_EQ(Utf8Text::leading("abcdefg\U0001F600xyz", 8), "abcdefg\U0001F600");
    EXPECT_EQ(Utf8Text::leading("short", 8), "short");
    EXPECT_EQ(Utf8Text::leading("", 8), "");
}

struct RepairCase {
    std::string bytes;
    std::string expected;
};

class Utf8RepairTest : public testing::TestWithParam<RepairCase> {};

TEST_P(Utf8RepairTest, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(Utf8Text::repaired(GetParam().bytes), GetParam().expected);
}

const std::string kFffd = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8RepairTest,
    testing::Values(RepairCase{"plain", "plain"}, RepairCase{"\u2206\u00e9", "\u2206\u00e9"},
                    RepairCase{"a\xFF"
                               "b",
                               "a" + kFffd + "b"},
                    RepairCase{"\xC3", kFffd},                         // cut short at the end
                    RepairCase{"\xC0\xAF", kFffd + kFffd},             // overlong "/"
                    RepairCase{"\xED\xA0\x80", kFffd + kFffd + kFffd}, // surrogate
                    RepairCase{"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd}, // > U+10FFFF
                    RepairCase{"\x80x", kFffd + "x"},
                    RepairCase{"\xF0\x9F\x98\x80", "\U0001F600"}));

struct QuoteCase {
    std::string bytes;
    std::string shown;
};

class QuotableTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuotableTest, ShowsTextSafelyAndBriefly) {
    EXPECT_EQ(Utf8Text::quotable(GetParam().bytes, 5), GetParam().shown);
}

const std::string kEllipsis = "\u2026";

INSTANTIATE_TEST_SUITE_P(Texts, QuotableTest,
                         testing::Values(QuoteCase{"204.5", "204.5"}, QuoteCase{"", ""},
                                         QuoteCase{"123456", "12345" + kEllipsis},
                                         QuoteCase{"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",
                                                   "\u00e9\u00e9\u00e9\u00e9\u00e9" + kEllipsis},
                                         QuoteCase{"a\x1B[2Jb", "a" + kFffd + "[2J" + kEllipsis},
                                         QuoteCase{"a\rb\nc", "a" + kFffd + "b" + kFffd + "c"},
                                         QuoteCase{std::string("a\0b", 3), "a" + kFffd + "b"},
                                         QuoteCase{"a\x7F\u0085b", "a" + kFffd + kFffd + "b"},
                                         QuoteCase{"\u202E12\u2066\u2028",
                                                   kFffd + "12" + kFffd + kFffd},
                                         QuoteCase{"a\xFF"
                                                   "b",
                                                   "a" + kFffd + "b"},
                                         QuoteCase{"\U0001F600ok", "\U0001F600ok"}));

} // namespace
} // namespace ostrel
