// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/UserMessage.h"

#include "CaseName.h"
#include "messages/Messages.h"

#include <gtest/gtest.h>
#include <string>

namespace ostrel {
namespace {

struct FillCase {
    const char* label;
    std::string_view pattern;
    std::string expected;
};

class UserMessageTest : public testing::TestWithParam<FillCase> {};

// Every case is filled alike, so what differs is only how the pattern is written.
TEST_P(UserMessageTest, FillsEachMarkOnce) {
    const UserMessage message(GetParam().pattern);
    // The field value itself holds "{line}", yet TwoMarks expects it inserted exactly as given, so
    // a filled value is not searched again for marks. A mark with no value, such as {file}, and an
    // unclosed brace stay in the text unchanged, and an empty pattern gives an empty text.
    EXPECT_EQ(message.text({{"line", "3"}, {"field", "{line} 204,5"}}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, UserMessageTest,
    testing::Values(FillCase{"NoMarks", "Check the data.", "Check the data."},
                    FillCase{"TwoMarks", "Line {line} holds \"{field}\".",
                             "Line 3 holds \"{line} 204,5\"."},
                    FillCase{"SameMarkTwice", "{line}/{line}", "3/3"},
                    FillCase{"MarkWithoutFillStays", "{file}: line {line}", "{file}: line 3"},
                    FillCase{"UnclosedBraceStays", "Line {line} {of", "Line 3 {of"},
                    FillCase{"Empty", "", ""}),
    test::byLabel);

// Pairs a message constant with its exact text. The value for "values" is passed even though the
// two count texts hold no mark, so an unwanted fill would show up as a difference.
struct WindowTextCase {
    const char* label;
    UserMessage message;
    std::string text;
};

class WindowTextTest : public testing::TestWithParam<WindowTextCase> {};

// The window's three fixed texts, byte for byte, line ends included; the window calls its
// values AIC.
TEST_P(WindowTextTest, StaysAsTheWindowHasAlwaysShownIt) {
    // The two count texts end in \r\n while the low-value text ends with no line break, so the
    // exact comparison also pins each text's line end.
    EXPECT_EQ(GetParam().message.text({{"values", "AIC"}}), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, WindowTextTest,
    testing::Values(WindowTextCase{"NoCount", messages::kNoCount,
                                   "Please enter the number of models in the set (2-99).\r\n"},
                    WindowTextCase{"BadCount", messages::kBadCount,
                                   "Please enter a valid number of models in the set (2-99).\r\n"},
                    WindowTextCase{"NoLowAic", messages::kNoLowAic,
                                   "Sorry, can't find low AIC value. Check the data."}),
    test::byLabel);

} // namespace
} // namespace ostrel
