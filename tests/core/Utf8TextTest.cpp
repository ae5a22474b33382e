// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Utf8Text.h"

#include "CaseName.h"
#include "ShownMarks.h"

#include <gtest/gtest.h>
#include <string>

namespace ostrel {
namespace {

TEST(Utf8Text, CountsCodePointsNotBytes) {
    EXPECT_EQ(Utf8Text::length(""), 0u);
    EXPECT_EQ(Utf8Text::length("A1"), 2u);
    EXPECT_EQ(Utf8Text::length("\u2206AIC"), 4u);
    EXPECT_EQ(Utf8Text::length("Mod\u00e8le\U0001F600"), 7u);
}

// Lengths either side of whole 8-byte words, with one byte at or above 0x80 at every place.
TEST(Utf8Text, AsciiIsTextWithNoByteAbove127) {
    // 0x7F is the largest ASCII byte, so every plain string sits just below the limit. The lengths
    // from 0 to 19 cover 0, 8 and 16 and each tail past them.
    for (std::size_t length = 0; length <= 19; ++length) {
        const std::string plain(length, '\x7F');
        EXPECT_TRUE(Utf8Text::isAscii(plain)) << length;
        for (std::size_t place = 0; place < length; ++place) {
            // 0x80 is the smallest byte above ASCII and 0xFF the largest. Setting each at every
            // place means a high byte in a whole word, across a word's end or in the leftover tail
            // must each be found.
            for (const char high : {'\x80', '\xFF'}) {
                std::string text = plain;
                text[place] = high;
                EXPECT_FALSE(Utf8Text::isAscii(text)) << length << " " << place;
            }
        }
    }
}

TEST(Utf8Text, LeadingCutsWholeCharacters) {
    // leading counts code points, not bytes. Nine é (18 bytes) become eight (16 bytes). With seven
    // ASCII letters and then the emoji, the emoji is the eighth code point, so it is kept whole
    // and the result is 11 bytes.
    EXPECT_EQ(Utf8Text::leading("LongModelName", 8), "LongMode");
    EXPECT_EQ(Utf8Text::leading("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 8),
              "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9");
    EXPECT_EQ(Utf8Text::leading("abcdefg\U0001F600xyz", 8), "abcdefg\U0001F600");
    // A text no longer than the limit, including the empty one, comes back unchanged.
    EXPECT_EQ(Utf8Text::leading("short", 8), "short");
    EXPECT_EQ(Utf8Text::leading("", 8), "");
}

TEST(Utf8Text, TrailingCutsWholeCharacters) {
    EXPECT_EQ(Utf8Text::trailing("LongModelName", 4), "Name");
    EXPECT_EQ(Utf8Text::trailing("xyz\U0001F600\u00e9", 2), "\U0001F600\u00e9");
    EXPECT_EQ(Utf8Text::trailing("\u2206AIC", 4), "\u2206AIC");
    EXPECT_EQ(Utf8Text::trailing("short", 8), "short");
    EXPECT_EQ(Utf8Text::trailing("", 8), "");
}

// Each code point with its length in bytes; a byte that starts no well-formed sequence is one
// U+FFFD, so a caller walking the text always moves on.
TEST(Utf8Text, CodePointAtDecodesOrReplaces) {
    // Each case gives the bytes, the value they should decode to and how many bytes that decoding
    // consumes.
    const struct {
        std::string bytes;
        char32_t value;
        std::size_t length;
    } cases[] = {
        {"a", U'a', 1},          {"\u00e9", 0xE9, 2},
        {"\u2206", 0x2206, 3},   {"\U0001F600", 0x1F600, 4},
        {"\xff", 0xFFFD, 1},     {"\xe2\x88", 0xFFFD, 1},
        {"\xc0\xaf", 0xFFFD, 1}, {"\xed\xa0\x80", 0xFFFD, 1},
    };
    for (const auto& c : cases) {
        // The leading "x" and the offset 1 check that decoding starts at the given byte, not at
        // the start of the string. A cut-short three-byte sequence, an overlong form and an
        // encoded surrogate each give U+FFFD with a length of 1, so the next read starts on the
        // following byte.
        const Utf8Text::CodePoint point = Utf8Text::codePointAt("x" + c.bytes, 1);
        EXPECT_EQ(point.value, c.value) << c.bytes;
        EXPECT_EQ(point.bytes, c.length) << c.bytes;
    }
}

TEST(Utf8Text, LeadingBytesNeverSplitsACharacter) {
    EXPECT_EQ(Utf8Text::leadingBytes("LongModelName", 8), "LongMode");
    // An emoji is 4 bytes: a limit that falls inside it leaves it out whole.
    for (std::size_t limit : {7u, 8u, 9u, 10u})
        EXPECT_EQ(Utf8Text::leadingBytes("abcdefg\U0001F600z", limit), "abcdefg") << limit;
    EXPECT_EQ(Utf8Text::leadingBytes("abcdefg\U0001F600z", 11), "abcdefg\U0001F600");
    EXPECT_EQ(Utf8Text::leadingBytes("\u00e9\u00e9", 3), "\u00e9");
    // A limit past the text's end, here 255 against 5 bytes, returns the whole text.
    EXPECT_EQ(Utf8Text::leadingBytes("short", 255), "short");
}

struct RepairCase {
    const char* label;
    std::string bytes;
    std::string expected;
};

class Utf8RepairTest : public testing::TestWithParam<RepairCase> {};

TEST_P(Utf8RepairTest, InvalidBytesBecomeReplacementCharacters) {
    // Only well-formed sequences survive. The expected values show each byte of these rejected
    // sequences becoming its own U+FFFD: the overlong form gives two, the surrogate three and the
    // sequence above U+10FFFF four. A lone lead byte at the end gives one, and a lone continuation
    // byte gives one before the "x" that follows.
    EXPECT_EQ(Utf8Text::repaired(GetParam().bytes), GetParam().expected);
}

// "a\xFF" and "b" are written as two adjacent literals because "\xFFb" would be read as a single
// hex escape that takes in the b.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8RepairTest,
    testing::Values(RepairCase{"ASCII", "plain", "plain"},
                    RepairCase{"two and three bytes", "\u2206\u00e9", "\u2206\u00e9"},
                    RepairCase{"byte FF",
                               "a\xFF"
                               "b",
                               "a" + kFffd + "b"},
                    RepairCase{"cut short at the end", "\xC3", kFffd},
                    RepairCase{"overlong slash", "\xC0\xAF", kFffd + kFffd},
                    RepairCase{"surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
                    RepairCase{"above U 10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
                    RepairCase{"lone continuation byte", "\x80x", kFffd + "x"},
                    RepairCase{"four bytes", "\xF0\x9F\x98\x80", "\U0001F600"}),
    test::byLabel);

// QuoteCase has no label; the instantiations below name each case from its bytes through
// test::textName.
struct QuoteCase {
    std::string bytes;
    std::string shown;
};

class QuotableTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuotableTest, ShowsTextSafelyAndBriefly) {
    // The limit of 5 counts code points after replacement. "123456" becomes "12345" plus an
    // ellipsis, and six é become five plus an ellipsis. In "a\x1B[2Jb", the U+FFFD that stands for
    // ESC takes one of the five places, so the b is cut. "a\rb\nc" is exactly five, so no ellipsis
    // is added.
    EXPECT_EQ(Utf8Text::quotable(GetParam().bytes, 5), GetParam().shown);
}

// std::string("a\0b", 3) is needed because a plain literal would end at the NUL. The split "a\xFF"
// "b" literal keeps the b out of the hex escape.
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
                                         QuoteCase{"\U0001F600ok", "\U0001F600ok"}),
                         test::namedBy([](const QuoteCase& c) { return test::textName(c.bytes); }));

// Reuses QuoteCase but has no length limit, so long names come back whole.
class WithoutControlsTest : public testing::TestWithParam<QuoteCase> {};

// Names shown whole: only what would act on a terminal or reorder or break the row goes; the tab
// stays.
TEST_P(WithoutControlsTest, ShowsNamesWholeWithoutControlCharacters) {
    // The cases replace ESC, NUL, CR, LF, DEL and the C1 range from U+0080 to U+009F one for one.
    // The no-break space U+00A0 and é stay. A lead byte cut short at the end also becomes U+FFFD.
    EXPECT_EQ(Utf8Text::withoutControls(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, WithoutControlsTest,
    testing::Values(QuoteCase{"", ""}, QuoteCase{"a long model name", "a long model name"},
                    QuoteCase{"\x1B[2J\x1B[H", kFffd + "[2J" + kFffd + "[H"},
                    QuoteCase{"a\tb", "a\tb"},
                    QuoteCase{std::string("a\0\r\nb", 5), "a" + kFffd + kFffd + kFffd + "b"},
                    QuoteCase{"a\x7F\u0080\u009Fb", "a" + kFffd + kFffd + kFffd + "b"},
                    QuoteCase{"\u00a0\u00e9\u202E", "\u00a0\u00e9" + kFffd},
                    QuoteCase{"a\xC2", "a" + kFffd}),
    test::namedBy([](const QuoteCase& c) { return test::textName(c.bytes); }));

struct CharacterCase {
    std::string label;
    std::string character;
    bool replaced;
};

class ReorderingCharacterTest : public testing::TestWithParam<CharacterCase> {};

// The marks, embeddings, overrides and isolates of direction and the line and paragraph
// separators would reorder or break the row or message around them: a name and a quote show each
// as U+FFFD. Their neighbours among the code points, and the letters of scripts written right to
// left, show as they are.
TEST_P(ReorderingCharacterTest, ShowsAsReplacementCharacterOrAsItIs) {
    const CharacterCase& c = GetParam();
    // Putting the character between "a" and "1" checks that only it changes and its neighbours
    // stay. Three code points fit the quotable limit of 3 exactly, so no ellipsis is added.
    const std::string text = "a" + c.character + "1";
    const std::string shown = "a" + (c.replaced ? kFffd : c.character) + "1";
    EXPECT_EQ(Utf8Text::withoutControls(text), shown);
    EXPECT_EQ(Utf8Text::quotable(text, 3), shown);
    EXPECT_EQ(Utf8Text::withoutReordering(text), shown);
}

// Each kept case sits right next to a replaced range: U+061B before U+061C, U+200D before U+200E,
// U+2027 before U+2028, U+202F after U+202E, U+2065 before U+2066, and U+206A after U+2069.
// Together they pin the ends of each range.
INSTANTIATE_TEST_SUITE_P(
    CodePoints, ReorderingCharacterTest,
    testing::Values(CharacterCase{"U+061C Arabic letter mark", "\u061C", true},
                    CharacterCase{"U+200E left-to-right mark", "\u200E", true},
                    CharacterCase{"U+200F right-to-left mark", "\u200F", true},
                    CharacterCase{"U+202A left-to-right embedding", "\u202A", true},
                    CharacterCase{"U+202B right-to-left embedding", "\u202B", true},
                    CharacterCase{"U+202C pop directional formatting", "\u202C", true},
                    CharacterCase{"U+202D left-to-right override", "\u202D", true},
                    CharacterCase{"U+202E right-to-left override", "\u202E", true},
                    CharacterCase{"U+2066 left-to-right isolate", "\u2066", true},
                    CharacterCase{"U+2067 right-to-left isolate", "\u2067", true},
                    CharacterCase{"U+2068 first strong isolate", "\u2068", true},
                    CharacterCase{"U+2069 pop directional isolate", "\u2069", true},
                    CharacterCase{"U+2028 line separator", "\u2028", true},
                    CharacterCase{"U+2029 paragraph separator", "\u2029", true},
                    CharacterCase{"U+061B Arabic semicolon", "\u061B", false},
                    CharacterCase{"U+200D zero width joiner", "\u200D", false},
                    CharacterCase{"U+2027 hyphenation point", "\u2027", false},
                    CharacterCase{"U+202F narrow no-break space", "\u202F", false},
                    CharacterCase{"U+2065 unassigned", "\u2065", false},
                    CharacterCase{"U+206A inhibit symmetric swapping", "\u206A", false},
                    CharacterCase{"U+05D0 Hebrew letter alef", "\u05D0", false},
                    CharacterCase{"U+0627 Arabic letter alef", "\u0627", false}),
    test::byLabel);

// The chart's names keep their control characters, which its markup writes as blanks; what
// would reorder or break the line and invalid bytes go.
TEST(Utf8Text, WithoutReorderingKeepsControlCharacters) {
    // Unlike withoutControls, \x01 and the tab pass through here. The override and the invalid
    // \xFF still each become U+FFFD.
    EXPECT_EQ(Utf8Text::withoutReordering("a\x01\tb"), "a\x01\tb");
    EXPECT_EQ(Utf8Text::withoutReordering("\u00e9\u202E\xFF"), "\u00e9" + kFffd + kFffd);
}

struct ScriptCase {
    std::string label;
    std::string text;
    bool rightToLeft;
};

class RightToLeftScriptTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(RightToLeftScriptTest, FindsLettersOfScriptsWrittenRightToLeft) {
    // The boundary cases are only the tested points: U+0590 is in and U+058F is out, U+08FF is in
    // and U+0900 is out, U+FEFC is in and U+FEFF is out. Adlam at U+1E900 shows that code points
    // above U+FFFF are checked too.
    EXPECT_EQ(Utf8Text::holdsRightToLeftScript(GetParam().text), GetParam().rightToLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RightToLeftScriptTest,
    testing::Values(ScriptCase{"ASCII", "Phi(sex)p(.)", false}, ScriptCase{"empty", "", false},
                    ScriptCase{"Latin Greek and Cyrillic", "\u00e9\u03b1\u0436", false},
                    ScriptCase{"Hebrew after Latin", "x1 \u05D0", true},
                    ScriptCase{"first Hebrew code point U+0590", "\u0590", true},
                    ScriptCase{"U+058F Armenian dram before it", "\u058F", false},
                    ScriptCase{"Arabic", "\u0646\u0645", true},
                    ScriptCase{"last Arabic Extended A U+08FF", "\u08FF", true},
                    ScriptCase{"U+0900 Devanagari after it", "\u0900", false},
                    ScriptCase{"Hebrew presentation form U+FB1D", "\uFB1D", true},
                    ScriptCase{"Arabic presentation form U+FEFC", "\uFEFC", true},
                    ScriptCase{"U+FEFF byte order mark after it", "\uFEFF", false},
                    ScriptCase{"Adlam U+1E900", "\U0001E900", true},
                    ScriptCase{"emoji", "\U0001F600", false}),
    test::byLabel);

} // namespace
} // namespace ostrel
