// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/ModelSetReader.h"

#include "CaseName.h"
#include "ShownMarks.h"
#include "files/StreamLineSource.h"
#include "model/Statistics.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace ostrel {
namespace {

// Pairs the set the reader filled with the error it returned; the error is empty when the read
// succeeded, and the tests check the set only then.
struct ReadOutcome {
    ModelSet set;
    std::optional<ReadError> error;
};

// Wraps an in-memory file in a stream and a StreamLineSource, so a test can hand the reader its
// bytes directly and ask for exactly `count` models. The stream and source live only for this
// call, while the outcome is returned by value.
ReadOutcome readCount(const std::string& bytes, std::size_t count) {
    std::istringstream stream(bytes);
    StreamLineSource source(stream);
    ReadOutcome outcome;
    outcome.error = ModelSetReader::readModelSet(source, count, outcome.set);
    return outcome;
}

// Like readCount, but readAllModels reads on to the end of the bytes with the default layout. The
// cases below show it refuses a file with fewer than two models as TooFewModels.
ReadOutcome readAll(const std::string& bytes) {
    std::istringstream stream(bytes);
    StreamLineSource source(stream);
    ReadOutcome outcome;
    outcome.error = ModelSetReader::readAllModels(source, outcome.set);
    return outcome;
}

// One line given to parseLine, with the name, the raw AIC text and the AIC value it must give;
// `label` names the test case.
struct LineCase {
    const char* label;
    std::string line;
    std::string name;
    std::string aicText;
    double aic;
};

class ParseLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ParseLineTest, SplitsNameAndAic) {
    const LineCase& c = GetParam();
    ModelSetReader::ParsedLine entry;
    ASSERT_EQ(ModelSetReader::parseLine(c.line, 1, {}, {}, entry), std::nullopt);
    EXPECT_EQ(entry.name, c.name);
    EXPECT_EQ(entry.aicText, c.aicText);
    EXPECT_EQ(entry.aic, c.aic);
}

// "comma in the name" shows that a comma before the tab parts fields: "A,1\t204" gives the name A
// and the AIC 1. In "name cut to 255 bytes", the 254 'a's are followed by the 2-byte é at bytes
// 255 and 256, so only the 254 'a's are kept. In "invalid UTF-8 repaired", the byte 0xFF becomes
// U+FFFD, whose UTF-8 form is EF BF BD.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLineTest,
    testing::Values(LineCase{"tab", "A1\t204", "A1", "204", 204.0},
                    LineCase{"comma", "A1,204", "A1", "204", 204.0},
                    LineCase{"negative", "M\t-12.5", "M", "-12.5", -12.5},
                    LineCase{"comma in the name", "A,1\t204", "A", "1", 1.0},
                    LineCase{"extra fields ignored", "A1\t204\tnote\t7", "A1", "204", 204.0},
                    LineCase{"blanks before the value", "A1\t  204", "A1", "  204", 204.0},
                    LineCase{"long name kept whole", "Phi(sex)p(time)\t1", "Phi(sex)p(time)", "1",
                             1.0},
                    LineCase{"non-ASCII name kept whole",
                             "\u00e9\u00e8\u00ea\u00eb\u00e0\u00e2\u00e4\u00f4\u00f6\t3",
                             "\u00e9\u00e8\u00ea\u00eb\u00e0\u00e2\u00e4\u00f4\u00f6", "3", 3.0},
                    // 255 bytes are kept: the 2-byte character at bytes 255 and 256 is left out.
                    LineCase{"name cut to 255 bytes", std::string(254, 'a') + "\u00e9z\t3",
                             std::string(254, 'a'), "3", 3.0},
                    LineCase{"name of 255 bytes", std::string(255, 'b') + "\t3",
                             std::string(255, 'b'), "3", 3.0},
                    LineCase{"invalid UTF-8 repaired", "M\xFF\t3", "M\xEF\xBF\xBD", "3", 3.0},
                    LineCase{"empty name", "\t5", "", "5", 5.0},
                    LineCase{"exponent", "X\t2.04e2", "X", "2.04e2", 204.0}),
    test::byLabel);

// The one rule that cuts every line: the window's fields, where a tab and a comma part fields
// alike but a field after a tab runs to the next tab; the one separator of a file with a header;
// and quoted fields. Each line gives all its fields, or nothing when a quote is left open.
struct CutCase {
    // `fields` is the list the line must be cut into, or nullopt when the cursor must report a
    // quote left open.
    const char* label;
    FieldLayout::Separator separator;
    bool quoted;
    std::string line;
    std::optional<std::vector<std::string>> fields;
};

class FieldCursorTest : public testing::TestWithParam<CutCase> {};

// The cursor hands out one field per call to next(). The lambda lends it `room` as writable
// storage, since a field such as "x ""y""" does not appear as plain bytes in the line. Each field
// is copied into `fields` at once, so a view into the line or into `room` never has to outlive the
// next call.
TEST_P(FieldCursorTest, CutsEveryField) {
    const CutCase& c = GetParam();
    FieldLayout layout;
    layout.separator = c.separator;
    layout.quoted = c.quoted;
    std::vector<std::string> fields;
    std::string room;
    // atEnd() is tested before each field, and an empty line still gives one empty field, as does
    // a separator at the end ("a\t" gives "a" and ""). So the loop runs at least once.
    for (FieldLayout::Cursor cursor(c.line, layout); !cursor.atEnd();) {
        std::string_view field;
        // next() returning false means a quote was left open; the case must then expect nullopt,
        // and the test returns before the final comparison.
        if (!cursor.next(field, [&]() -> std::string& { return room; })) {
            EXPECT_FALSE(c.fields) << "a quote left open after " << fields.size() << " fields";
            return;
        }
        fields.emplace_back(field);
    }
    // Reaching here means every field was cut, so a case that expects an open quote fails at this
    // point.
    ASSERT_TRUE(c.fields) << "cut into " << fields.size() << " fields";
    EXPECT_EQ(fields, *c.fields);
}

using Fields = std::vector<std::string>;
// TabOrComma is the layout of a file without a header: a comma parts fields only until the first
// tab, after which a field runs to the next tab. For example, "A,1\t204,5\tK,3" gives A, 1,
// "204,5" and "K,3".
constexpr auto kWindow = FieldLayout::Separator::TabOrComma;
constexpr auto kTab = FieldLayout::Separator::Tab;
constexpr auto kComma = FieldLayout::Separator::Comma;

// In the TabOrComma layout quotes are plain text: "\"a,b\"\t1" is cut at the comma and keeps both
// quote marks. With `quoted` set, a quote inside an unquoted field stays ("a\"b"), text after a
// closing quote joins the field ("\"ab\"c" gives abc), and "\"\"" is one empty field.
INSTANTIATE_TEST_SUITE_P(
    Lines, FieldCursorTest,
    testing::Values(
        CutCase{"window tab", kWindow, false, "A1\t204", Fields{"A1", "204"}},
        CutCase{"window commas", kWindow, false, "A1,204,3", Fields{"A1", "204", "3"}},
        CutCase{"window comma after a tab stays", kWindow, false, "A,1\t204,5\tK,3",
                Fields{"A", "1", "204,5", "K,3"}},
        CutCase{"window tab after a comma", kWindow, false, "A1,204\tK=3",
                Fields{"A1", "204", "K=3"}},
        CutCase{"window quotes are text", kWindow, false, "\"a,b\"\t1", Fields{"\"a", "b\"", "1"}},
        CutCase{"empty line", kWindow, false, "", Fields{""}},
        CutCase{"separator last", kWindow, false, "a\t", Fields{"a", ""}},
        CutCase{"tab only", kTab, false, "a,b\tc", Fields{"a,b", "c"}},
        CutCase{"comma only", kComma, false, "a\tb,c", Fields{"a\tb", "c"}},
        CutCase{"quoted separator", kComma, true, "\"a, b\",3", Fields{"a, b", "3"}},
        CutCase{"doubled quotes", kComma, true, "\"x \"\"y\"\"\",4", Fields{"x \"y\"", "4"}},
        CutCase{"text after the closing quote", kTab, true, "\"ab\"c\t1", Fields{"abc", "1"}},
        CutCase{"quote inside a field", kComma, true, "a\"b,\"\"", Fields{"a\"b", ""}},
        CutCase{"quote left open", kComma, true, "x,\"a,1", std::nullopt}),
    test::byLabel);

// An AIC field is read whole or the file is refused: each line is read as line 3 and gives
// either its AIC value or the exact message that refuses it.
struct AicFieldCase {
    // `aic` is set when the line must be accepted, and `message` when it must be refused. The test
    // chooses its branch by whether `aic` is set.
    const char* label;
    std::string line;
    std::optional<double> aic;
    std::string message;
};

// Builds a case that must read as `aic`, with an empty message.
AicFieldCase accepted(const char* label, std::string line, double aic) {
    return {label, std::move(line), aic, {}};
}

// Builds a case that must be refused with exactly `message`, with no AIC value.
AicFieldCase refused(const char* label, std::string line, std::string message) {
    return {label, std::move(line), std::nullopt, std::move(message)};
}

class AicFieldTest : public testing::TestWithParam<AicFieldCase> {};

TEST_P(AicFieldTest, IsReadWholeOrRefused) {
    const AicFieldCase& c = GetParam();
    ModelSetReader::ParsedLine entry;
    const std::optional<ReadError> error = ModelSetReader::parseLine(c.line, 3, {}, {}, entry);
    if (c.aic) {
        // The streamed message is built only when the assertion fails, that is only when `error`
        // holds a value.
        ASSERT_EQ(error, std::nullopt) << error->message();
        EXPECT_EQ(entry.aic, *c.aic);
    } else {
        // When a line that should be refused is accepted, the value it was read as is printed.
        ASSERT_TRUE(error.has_value()) << "read as " << entry.aic;
        EXPECT_EQ(error->line, 3u);
        EXPECT_EQ(error->message(), c.message);
    }
}

// The hint shared by every refusal of a comma inside the AIC field.
const std::string kCommaHint = "write decimal numbers with a point and no thousands separator";

std::string noAic(const std::string& quoted) {
    return "Line 3 holds no AIC value (\"" + quoted + "\"). Check the data.";
}

std::string commaHint(const std::string& quoted, const std::string& meant) {
    return "Line 3 holds \"" + quoted + "\": " + kCommaHint +
           (meant.empty() ? "" : " (" + meant + ")") + ".";
}

// The message for a line whose fields appear to be parted by semicolons; it quotes the whole line,
// not just a field.
std::string semicolons(const std::string& quoted) {
    return "Line 3 seems to have its fields separated by semicolons (\"" + quoted +
           "\"). Check the data.";
}

// Unlike noAic, this message quotes no field.
const std::string kOutOfRange = "Line 3: the AIC value is out of range. Check the data.";
// The message for a line that has no second field at all, such as an empty line or "A1 204" with a
// blank where a tab belongs.
const std::string kNoField = "Line 3 holds no AIC value. Check the data.";

// "beyond half the largest double" is refused although 1.7e308 is a finite double, while
// "underflow is zero" accepts 1e-999 as 0. "two tabs" leaves an empty AIC field, so it quotes "".
// A quoted field is cut to 40 characters followed by kEllipsis. For example, "0," followed by 45
// ones is shown as "0," and 38 ones, 40 characters in all, then kEllipsis.
INSTANTIATE_TEST_SUITE_P(
    Lines, AicFieldTest,
    testing::Values(
        // Values that were read from their first digits.
        refused("decimal comma", "A1\t204,5", commaHint("204,5", "204.5")),
        refused("thousands blank", "A1\t1 204.5", noAic("1 204.5")),
        refused("thousands comma", "A1\t1,204.5", commaHint("1,204.5", "1204.5")),
        refused("letters after the number", "A1\t202abc", noAic("202abc")),
        refused("letter O for a zero", "A1\t2O4", noAic("2O4")),
        refused("two points", "A1\t204.5.1", noAic("204.5.1")),
        refused("hexadecimal", "A1\t0x10", noAic("0x10")),
        refused("comma file with letters after the number", "A1,202abc", noAic("202abc")),
        refused("comma file with a thousands blank", "A1,1 204.5", noAic("1 204.5")),
        refused("note after the number", "A1\t204 (k=3)", noAic("204 (k=3)")),
        refused("exponent without digits", "A1\t3e", noAic("3e")),
        refused("out of range with letters", "A1\t1e999x", noAic("1e999x")),
        // Commas after a tab, with the number meant when it is clear.
        refused("thousands point and decimal comma", "A1\t1.204,5", commaHint("1.204,5", "1204.5")),
        refused("thousands commas", "A1\t1,204,567", commaHint("1,204,567", "1204567")),
        refused("one comma before three digits", "A1\t1,204", commaHint("1,204", "")),
        refused("commas not in thousands", "A1\t12,34,567", commaHint("12,34,567", "")),
        refused("decimal comma then more fields", "A1\t-3,5e2\tK=4", commaHint("-3,5e2", "-3.5e2")),
        refused("decimal comma and a note", "A1\t204,5 (k=3)", commaHint("204,5 (k=3)", "")),
        // Whole numbers, as before.
        accepted("blanks around", "A1\t 204 ", 204.0), accepted("plus sign", "A1\t+204", 204.0),
        accepted("exponent", "A1\t-3.5e2", -350.0), accepted("no whole part", "A1\t.5", 0.5),
        accepted("no fraction", "A1\t5.", 5.0), accepted("carriage return", "A1\t204\r", 204.0),
        accepted("blank and carriage return", "A1\t204 \r", 204.0),
        accepted("extra tab fields", "A1\t204\t3\t-99.1", 204.0),
        accepted("extra comma fields", "A1,204,3,-99.1", 204.0),
        accepted("comma file with a tab field", "A1,204\tK=3", 204.0),
        accepted("comma in a later tab field", "A1\t204\tK,3", 204.0),
        accepted("comma in the name", "A,1\t204", 1.0),
        accepted("underflow is zero", "A1\t1e-999", 0.0),
        // Fields separated by semicolons, which a comma would cut into a wrong name and AIC.
        refused("semicolons and a decimal comma", "A1;204,5", semicolons("A1;204,5")),
        refused("semicolons and a decimal point", "A1;204.5", semicolons("A1;204.5")),
        refused("semicolons and a negative value", "A1;-3,5;2", semicolons("A1;-3,5;2")),
        refused("semicolons and no decimals", "A1;204", semicolons("A1;204")),
        accepted("semicolon in a name with a tab", "m;1\t204", 204.0),
        accepted("semicolon before a word", "a;b,204", 204.0),
        // Refusals.
        refused("empty line", "", kNoField), refused("blank for a tab", "A1 204", kNoField),
        refused("header line", "Model\tAIC", noAic("AIC")),
        refused("two tabs", "A1\t\t204", noAic("")), refused("infinity", "A1\tinf", noAic("inf")),
        refused("too large", "A1\t1e999", kOutOfRange),
        refused("too small", "A1\t-1e999", kOutOfRange),
        refused("beyond half the largest double", "A1\t1.7e308", kOutOfRange),
        // What a message quotes: a long field is cut, control characters are not echoed.
        refused("long field", "A1\t" + std::string(50, '1') + "x",
                noAic(std::string(40, '1') + kEllipsis)),
        refused("escape sequence", "A1\t20\x1B[31m4", noAic("20" + kFffd + "[31m4")),
        refused("direction override", "A1\t\u202E402", noAic(kFffd + "402")),
        refused("long decimal comma number", "A1\t0," + std::string(45, '1'),
                commaHint("0," + std::string(38, '1') + kEllipsis, ""))),
    test::byLabel);

// "-0" compares equal to 0.0 whatever its sign, so std::signbit is checked as well, to show that
// the stored zero is positive.
TEST(ModelSetReader, MinusZeroReadsAsZero) {
    ModelSetReader::ParsedLine entry;
    ASSERT_FALSE(ModelSetReader::parseLine("B\t-0", 1, {}, {}, entry));
    EXPECT_EQ(entry.aic, 0.0);
    EXPECT_FALSE(std::signbit(entry.aic));
}

// The fourth line would be refused if it were parsed, so getting no error shows that reading stops
// after the third model. Index 2 is the third model.
TEST(ModelSetReader, ReadsExactlyTheCountAndLeavesLaterLinesUnread) {
    const ReadOutcome outcome = readCount("A\t1\nB\t2\nC\t3\nD\tnot read\n", 3);
    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(outcome.set.count(), 3u);
    EXPECT_EQ(outcome.set.name(2), "C");
    EXPECT_EQ(outcome.set.aic(2), 3.0);
}

// The string literal is split because 'A' is a hex digit: written as one literal, "\xBFA1" would
// be read as a single longer escape. The last line has no line end and is still read.
TEST(ModelSetReader, ByteOrderMarkAndLineEndsDoNotReachTheNames) {
    const ReadOutcome outcome = readCount("\xEF\xBB\xBF"
                                          "A1\t204\r\nA2\t202",
                                          2);
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.set.name(0), "A1");
    EXPECT_EQ(outcome.set.name(1), "A2");
    EXPECT_EQ(outcome.set.aic(1), 202.0);
}

// A refused field of the values, with the column it was read from: the second, as the window
// reads it.
ReadError valueRefusal(ReadError::Kind kind, std::size_t line,
                       std::optional<std::string> field = std::nullopt) {
    // Builds a refusal of the AIC field, tagged with the Aic role and column "2", which is how the
    // reader reports the value column of the default layout.
    ReadError error{kind, line, std::move(field)};
    error.role = HeaderNames::Role::Aic;
    error.column = "2";
    return error;
}

TEST(ModelSetReader, RefusalsNameTheLine) {
    EXPECT_EQ(readCount("A\t1\nB\t2\n", 4).error, (ReadError{ReadError::Kind::MissingLine, 3}));
    EXPECT_EQ(readCount("A\t1\n\nC\t3\n", 3).error, valueRefusal(ReadError::Kind::NoAicValue, 2));
    // A first line of column names above a line that reads is marked as such.
    ReadError names = valueRefusal(ReadError::Kind::NoAicValue, 1, "AIC");
    // A header line is marked as naming columns only when the line after it reads. When that line
    // fails too ("1,5"), the flag stays false.
    names.namesColumns = true;
    EXPECT_EQ(readCount("Model\tAIC\nA\t1\n", 2).error, names);
    EXPECT_EQ(readCount("Model\tAIC\nA\t1,5\n", 2).error,
              valueRefusal(ReadError::Kind::NoAicValue, 1, "AIC"));
    // A line of 2 * 1024 * 1024 = 2,097,152 bytes is refused as LineTooLong, with no role or
    // column.
    EXPECT_EQ(readCount("A\t1\n" + std::string(2 * 1024 * 1024, 'x') + "\n", 2).error,
              (ReadError{ReadError::Kind::LineTooLong, 2}));
}

// In a long file, read across many refills of the line buffer, the first refused line is the
// one named, and an accepted file keeps every model in order.
struct LongFileCase {
    // `badLine` takes `badText` in place of the usual model line. An empty `count` reads the file
    // with readAll, and an empty `error` means the file must be accepted.
    const char* label;
    std::size_t lines;
    std::size_t badLine; // 0 for none
    std::string badText;
    std::optional<std::size_t> count;
    std::optional<ReadError> error;
};

class LongFileTest : public testing::TestWithParam<LongFileCase> {};

TEST_P(LongFileTest, RefusesTheFirstBadLineAndKeepsTheRestInOrder) {
    const LongFileCase& c = GetParam();
    std::string bytes;
    for (std::size_t number = 1; number <= c.lines; ++number)
        bytes += number == c.badLine
                     ? c.badText + "\n"
                     : "M" + std::to_string(number) + "\t" + std::to_string(number) + ".25\n";
    // A set count selects readCount; otherwise the whole file is read with readAll.
    const ReadOutcome outcome = c.count ? readCount(bytes, *c.count) : readAll(bytes);
    EXPECT_EQ(outcome.error, c.error);
    // After a refusal the set is not checked.
    if (c.error)
        return;
    // Without a count, every one of the lines must have become a model.
    ASSERT_EQ(outcome.set.count(), c.count.value_or(c.lines));
    for (std::size_t i = 0; i < outcome.set.count(); ++i) {
        ASSERT_EQ(outcome.set.name(i), "M" + std::to_string(i + 1));
        ASSERT_EQ(outcome.set.aic(i), static_cast<double>(i + 1) + 0.25);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, LongFileTest,
    testing::Values(LongFileCase{"Accepted", 50'000, 0, "", std::nullopt, std::nullopt},
                    LongFileCase{"AcceptedWithACount", 50'000, 0, "", 40'001, std::nullopt},
                    LongFileCase{"FirstLine", 50'000, 1, "header\tAIC", std::nullopt,
                                 [] {
                                     // A lambda called at once lets the flag be set on the error
                                     // inside the aggregate initializer.
                                     ReadError names =
                                         valueRefusal(ReadError::Kind::NoAicValue, 1, "AIC");
                                     names.namesColumns = true;
                                     return names;
                                 }()},
                    LongFileCase{"CommaAtLine8193", 50'000, 8'193, "X\t1,5", std::nullopt,
                                 valueRefusal(ReadError::Kind::CommaInAic, 8'193, "1,5")},
                    LongFileCase{"WordAtLine16384WithACount", 50'000, 16'384, "X\tabc", 20'000,
                                 valueRefusal(ReadError::Kind::NoAicValue, 16'384, "abc")},
                    LongFileCase{"EmptyAtLine16385", 50'000, 16'385, "", std::nullopt,
                                 ReadError{ReadError::Kind::NoAicValue, 16'385}},
                    LongFileCase{"EmptyLineWithACount", 50'000, 30'000, "", 40'000,
                                 valueRefusal(ReadError::Kind::NoAicValue, 30'000)},
                    LongFileCase{"OutOfRangeNearTheEnd", 50'000, 49'999, "X\t1e999", std::nullopt,
                                 valueRefusal(ReadError::Kind::AicOutOfRange, 49'999)},
                    LongFileCase{"PastTheCountIsNeverRead", 50'000, 45'000, "X\tabc", 44'999,
                                 std::nullopt},
                    LongFileCase{"CountPastTheEnd", 50'000, 0, "", 50'001,
                                 ReadError{ReadError::Kind::MissingLine, 50'001}}),
    [](const testing::TestParamInfo<LongFileCase>& info) { return info.param.label; });

TEST(ModelSetReader, AHugeCountIsRefusedWithoutReservingForIt) {
    const ReadOutcome outcome = readCount("A\t1\nB\t2\n", std::size_t{1} << 60);
    EXPECT_EQ(outcome.error, (ReadError{ReadError::Kind::MissingLine, 3}));
}

TEST(ModelSetReader, ReadAllIgnoresEmptyLinesOnlyAtTheEnd) {
    const ReadOutcome outcome = readAll("A\t1\r\nB\t2\r\n\r\n\n");
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.set.count(), 2u);

    EXPECT_EQ(readAll("A\t1\n\nB\t2\n").error, (ReadError{ReadError::Kind::NoAicValue, 2}));
    EXPECT_EQ(readAll("A\t1\n").error, (ReadError{ReadError::Kind::TooFewModels, 0}));
    EXPECT_EQ(readAll("").error, (ReadError{ReadError::Kind::TooFewModels, 0}));
}

// The full text is checked for two kinds, but only the "Line N " prefix for MissingLine and
// LineTooLong.
TEST(ReadError, MessagesNameTheLine) {
    EXPECT_EQ((ReadError{ReadError::Kind::NoAicValue, 4}).message(),
              "Line 4 holds no AIC value. Check the data.");
    EXPECT_EQ((ReadError{ReadError::Kind::AicOutOfRange, 7}).message(),
              "Line 7: the AIC value is out of range. Check the data.");
    EXPECT_NE((ReadError{ReadError::Kind::MissingLine, 3}).message().find("Line 3 "),
              std::string::npos);
    EXPECT_NE((ReadError{ReadError::Kind::LineTooLong, 9}).message().find("Line 9 "),
              std::string::npos);
}

} // namespace
} // namespace ostrel

namespace ostrel {
namespace {

// Files with K, a header, quoted fields or columns of the user's choice: each is read whole
// and gives its models' names, AIC values and K, or the message that refuses it.
struct LayoutCase {
    // Each model is given as its name, AIC and K. Refused cases leave `models` empty and give the
    // whole message.
    const char* label;
    ColumnLayout columns;
    std::string bytes;
    std::vector<std::tuple<std::string, double, double>> models;
    std::string message = ""; // empty when the file is read
};

// A layout with only the header flag, the separator and the decimal-comma choice set. A nullopt
// leaves the choice to the reader: with semicolons chosen and no decimal-comma choice, "204,5"
// reads as 204.5.
ColumnLayout parted(bool header, std::optional<FieldLayout::Separator> separator,
                    std::optional<bool> decimalComma = {}) {
    ColumnLayout columns;
    columns.header = header;
    columns.separator = separator;
    columns.decimalComma = decimalComma;
    return columns;
}

constexpr auto kSemicolon = FieldLayout::Separator::Semicolon;

// A layout read for AICc with n = 10, as the refusal "n = 10, K = 9" shows. Without chosen
// columns, K is the third field. K must leave n - K - 1 above zero: K = 8 leaves 1 and is read,
// while K = 9 leaves 0 and is refused.
ColumnLayout aicc(bool header = false, std::optional<ColumnChoice> name = {},
                  std::optional<ColumnChoice> aic = {}, std::optional<ColumnChoice> k = {}) {
    ColumnLayout columns;
    columns.header = header;
    columns.nameColumn = std::move(name);
    columns.aicColumn = std::move(aic);
    columns.kColumn = std::move(k);
    columns.criterion = Criterion(Criterion::Kind::Aicc, 10.0);
    return columns;
}

// ln L read from `column`, K from the column after the name and ln L.
ColumnLayout logLikelihood(ColumnChoice column, bool header = false) {
    ColumnLayout columns;
    columns.header = header;
    columns.logLikelihoodColumn = std::move(column);
    return columns;
}

class LayoutTest : public testing::TestWithParam<LayoutCase> {};

// The file is read whole with the case's layout. Besides the names, AIC values and K, the test
// requires Statistics::compute to give a value for the read set under the layout's criterion.
TEST_P(LayoutTest, ReadsTheChosenColumns) {
    const LayoutCase& c = GetParam();
    std::istringstream stream(c.bytes);
    StreamLineSource source(stream);
    ModelSet set;
    const std::optional<ReadError> error = ModelSetReader::readAllModels(source, set, c.columns);
    if (!c.message.empty()) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), c.message);
        return;
    }
    ASSERT_FALSE(error) << error->message();
    ASSERT_EQ(set.count(), c.models.size());
    ASSERT_TRUE(Statistics::compute(set, c.columns.criterion));
    for (std::size_t i = 0; i < set.count(); ++i) {
        EXPECT_EQ(set.name(i), std::get<0>(c.models[i])) << i;
        EXPECT_EQ(set.aic(i), std::get<1>(c.models[i])) << i;
        EXPECT_EQ(set.k(i), std::get<2>(c.models[i])) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LayoutTest,
    testing::Values(
        LayoutCase{"k third by tab", aicc(), "A\t1\t2\nB\t2.5\t0\n", {{"A", 1, 2}, {"B", 2.5, 0}}},
        LayoutCase{"k third by comma", aicc(), "A,1,2\nB,2.5,3.0\n", {{"A", 1, 2}, {"B", 2.5, 3}}},
        LayoutCase{"k with blanks and a CR",
                   aicc(),
                   "A\t1\t 2 \r\nB\t2\t1e0\n",
                   {{"A", 1, 2}, {"B", 2, 1}}},
        LayoutCase{"columns by number",
                   aicc(false, ColumnChoice{3, ""}, ColumnChoice{1, ""}, ColumnChoice{2, ""}),
                   "1\t2\tA\n2\t3\tB\n",
                   {{"A", 1, 2}, {"B", 2, 3}}},
        LayoutCase{"a decimal comma after a tab",
                   aicc(),
                   "A\t1,5\t2\nB\t2\t1\n",
                   {},
                   "Line 1 holds \"1,5\": write decimal numbers with a point and no thousands "
                   "separator (1.5)."},
        LayoutCase{"k of 8 leaves n - K - 1 = 1",
                   aicc(),
                   "A\t1\t8\nB\t2\t1\n",
                   {{"A", 1, 8}, {"B", 2, 1}}},
        LayoutCase{"k of 9 leaves none",
                   aicc(),
                   "A\t1\t1\nB\t2\t9\n",
                   {},
                   "Line 2: AICc needs more observations than K + 1 (n = 10, K = 9)."},
        LayoutCase{"k too large",
                   aicc(),
                   "A\t1\t1e300\nB\t2\t1\n",
                   {},
                   "Line 1 holds K \"1e300\": K, the number of estimated parameters, must be a "
                   "whole number from 0 to 4503599627370496."},
        LayoutCase{"k missing without a header",
                   aicc(),
                   "A\t1\t2\nB\t2\n",
                   {},
                   "Line 2 holds no K value. Check the data."},
        LayoutCase{"after a tab, k runs to the next tab",
                   aicc(),
                   "A,1,2,x\nB\t2\t3,5\t\nC,3\t4\ty\n",
                   {},
                   "Line 2 holds K \"3,5\": K, the number of estimated parameters, must be a "
                   "whole number from 0 to 4503599627370496."},
        LayoutCase{"fields after k are left",
                   aicc(),
                   "A,1,2,x\nB\t2\t3\t\nC,3\t4\ty\n",
                   {{"A", 1, 2}, {"B", 2, 3}, {"C", 3, 4}}},
        LayoutCase{"header with row names skips them",
                   aicc(true),
                   "\"\",\"model\",\"AIC\",\"K\"\n\"1\",\"a, b\",3,1\n\"2\",\"x \"\"y\"\"\",4,2\n",
                   {{"a, b", 3, 1}, {"x \"y\"", 4, 2}}},
        LayoutCase{"header by tab keeps commas and quotes in names",
                   aicc(true, ColumnChoice{0, "m"}, ColumnChoice{0, "aic"}, ColumnChoice{0, "df"}),
                   "df\taic\tm\n1\t3\ta, b\n2\t4\t\"t\tab\"\n",
                   {{"a, b", 3, 1}, {"t\tab", 4, 2}}},
        LayoutCase{"header names count from 1 by number",
                   aicc(true, ColumnChoice{1, ""}, ColumnChoice{2, ""}, ColumnChoice{3, ""}),
                   "\"\",AIC,K\nr1,3,1\nr2,4,2\n",
                   {{"r1", 3, 1}, {"r2", 4, 2}}},
        LayoutCase{"quoted numbers",
                   aicc(true),
                   "m,AIC,k\n\"A\",\"3.5\",\"1\"\nB,4,2\n",
                   {{"A", 3.5, 1}, {"B", 4, 2}}},
        LayoutCase{"an unclosed quote",
                   aicc(true),
                   "m,AIC,k\n\"A,3,1\nB,4,2\n",
                   {},
                   "Line 2 holds a quoted field that is not closed on the line. Check the data."},
        LayoutCase{"a column the header lacks",
                   aicc(true, {}, ColumnChoice{0, "AICc"}),
                   "\"\",\"model\",\"AIC\",\"K\"\n\"1\",\"a\",3,1\n",
                   {},
                   "the header has no column \"AICc\"; its columns are \"\", \"model\", \"AIC\", "
                   "\"K\"."},
        LayoutCase{"no k column in the header",
                   aicc(true),
                   "model,AIC\nA,3\nB,4\n",
                   {},
                   "the header names no column of K (k, df or npar); its columns are \"model\", "
                   "\"AIC\": choose one with --k-column C."},
        LayoutCase{"semicolons chosen read a decimal comma",
                   parted(false, kSemicolon),
                   "A1;204,5\nA2;202,1\n",
                   {{"A1", 204.5, 0}, {"A2", 202.1, 0}}},
        LayoutCase{"semicolons chosen with a decimal point",
                   parted(false, kSemicolon, false),
                   "A1;204.5\nA2;-1e2\n",
                   {{"A1", 204.5, 0}, {"A2", -100, 0}}},
        LayoutCase{"a decimal point where a comma is read",
                   parted(false, kSemicolon),
                   "A1;204,5\nA2;1.202,1\n",
                   {},
                   "Line 2 holds \"1.202,1\": with a decimal comma, write decimal numbers with a "
                   "comma and no thousands separator."},
        LayoutCase{"a decimal comma reads tabs alone",
                   parted(false, {}, true),
                   "A,1\t204,5\nB\t-3,25e1\n",
                   {{"A,1", 204.5, 0}, {"B", -32.5, 0}}},
        LayoutCase{"semicolons found in the header",
                   parted(true, {}),
                   "\"\";\"model\";\"AIC\"\n\"1\";\"a; b, c\";210,35\n\"2\";\"d\";211\n",
                   {{"a; b, c", 210.35, 0}, {"d", 211, 0}}},
        LayoutCase{"k with a decimal comma",
                   [] {
                       // Starts from the AICc layout with a header and sets semicolons, so K's
                       // "2,0" is read as 2 with the decimal comma.
                       ColumnLayout c = aicc(true);
                       c.separator = kSemicolon;
                       return c;
                   }(),
                   "m;AIC;k\nA;3,5;2,0\nB;4;1\n",
                   {{"A", 3.5, 2}, {"B", 4, 1}}},
        LayoutCase{"a decimal comma among commas",
                   parted(true, {}, true),
                   "model,AIC\nA,204,5\nB,202,1\n",
                   {},
                   "a decimal comma cannot be read in fields separated by commas; choose "
                   "--delimiter semicolon or tab"},
        LayoutCase{"semicolon lines under a comma header",
                   parted(true, {}),
                   "model,AIC\nA1;204,5\nA2;202,1\n",
                   {},
                   "Line 2 seems to have its fields separated by semicolons (\"A1;204,5\"). "
                   "Check the data."},
        LayoutCase{"ln L and K give the AIC",
                   logLikelihood(ColumnChoice{2, {}}),
                   "A\t-100.25\t2\nB\t-95\t6\nC\t0\t0\n",
                   {{"A", 204.5, 2}, {"B", 202, 6}, {"C", 0, 0}}},
        LayoutCase{"ln L named in the header, K after it",
                   logLikelihood(ColumnChoice{0, "logLik"}, true),
                   "model,logLik,K\nA,-3.5,1\nB,-2,2\n",
                   {{"A", 9, 1}, {"B", 8, 2}}},
        LayoutCase{"ln L doubled out of range",
                   logLikelihood(ColumnChoice{2, {}}),
                   "A\t-100.25\t2\nB\t-1e308\t1\n",
                   {},
                   "Line 2: the AIC value is out of range. Check the data."},
        LayoutCase{"ln L missing",
                   logLikelihood(ColumnChoice{3, {}}),
                   "A\t2\nB\t1\t-3\n",
                   {},
                   "Line 1 holds no log-likelihood value. Check the data."},
        LayoutCase{"refusals count the header line",
                   aicc(true),
                   "m,AIC,k\nA,3,1\nB,4\n",
                   {},
                   "Line 3 holds no K value. Check the data."}),
    test::byLabel);

// The cells read beside the models: numbers, with an empty cell, NA or NaN as NaN, and a column
// of text; or the message that refuses the file. NaN stands for an absent cell in `numbers`.
struct CellsCase {
    // `numbers` holds one vector per chosen number column, each with one entry per model. `texts`
    // holds the text cell of each model. Refused cases give only the message.
    const char* label;
    ColumnLayout columns;
    std::string bytes;
    std::vector<std::string> numberNames;
    std::vector<std::vector<double>> numbers; // one entry a column
    std::vector<std::string> texts;
    std::string message = ""; // empty when the file is read
};

// NaN never compares equal to itself, so the test checks an absent cell with std::isnan instead of
// ==.
constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

// Adds each number column to the layout with the label "a number", and the optional text column
// with the label "the text".
ColumnLayout withCells(bool header, std::vector<ColumnChoice> numbers,
                       std::optional<ColumnChoice> text = {}) {
    ColumnLayout columns;
    columns.header = header;
    for (const ColumnChoice& number : numbers)
        columns.numberColumns.push_back({number, "a number"});
    if (text)
        columns.textColumn = ChosenColumn{*text, "the text"};
    return columns;
}

class CellsTest : public testing::TestWithParam<CellsCase> {};

// Cells are read only when a ModelCells is passed. A refusal must count as a usage error exactly
// when its message begins "the header", that is when a chosen column is missing from the header,
// while errors in the data are not usage errors.
TEST_P(CellsTest, ReadsTheCellsBesideTheModels) {
    const CellsCase& c = GetParam();
    std::istringstream stream(c.bytes);
    StreamLineSource source(stream);
    ModelSet set;
    ModelCells cells;
    const std::optional<ReadError> error =
        ModelSetReader::readAllModels(source, set, c.columns, &cells);
    if (!c.message.empty()) {
        ASSERT_TRUE(error);
        EXPECT_EQ(error->message(), c.message);
        EXPECT_EQ(error->isUsageError(), c.message.starts_with("the header"));
        return;
    }
    ASSERT_FALSE(error) << error->message();
    EXPECT_EQ(cells.numberNames, c.numberNames);
    ASSERT_EQ(cells.numbers.size(), c.numbers.size());
    for (std::size_t column = 0; column < c.numbers.size(); ++column) {
        // Every number column must hold one cell per model read.
        ASSERT_EQ(cells.numbers[column].size(), set.count()) << column;
        for (std::size_t model = 0; model < set.count(); ++model) {
            const double expected = c.numbers[column][model];
            const double read = cells.numbers[column][model];
            // An expected NaN accepts any NaN read from an empty cell, NA, NaN or nan.
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(read)) << column << ", " << model << ": " << read;
            else
                EXPECT_EQ(read, expected) << column << ", " << model;
        }
    }
    EXPECT_EQ(cells.texts, c.texts);
}

// Number columns keep the order in which they were chosen, so choosing columns 4 and 3 gives
// "column 4" first, with the values -1 and 1e3. Cells may have blanks around them (" -2e-3 "), an
// empty text cell gives "", and text cells are not parsed ("1" stays text). A decimal comma is
// refused in a cell unless semicolons were found. On a line with a bad AIC and a bad cell, the AIC
// is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Files, CellsTest,
    testing::Values(
        CellsCase{"by name after a header, absent as empty, NA or NaN",
                  withCells(true, {{0, "b"}, {0, "se"}}, ColumnChoice{0, "terms"}),
                  "m\tAIC\tb\tse\tterms\nA\t1\t0.5\t0.1\tx + y\nB\t2\t\t\tz\nC\t3\tNA\tNaN\t1\n"
                  "D\t4\t -2e-3 \tnan\t\n",
                  {"b", "se"},
                  {{0.5, kAbsent, kAbsent, -2e-3}, {0.1, kAbsent, kAbsent, kAbsent}},
                  {"x + y", "z", "1", ""}},
        // Semicolons found in the header bring the decimal comma to the cells too.
        CellsCase{"decimal commas in cells",
                  withCells(true, {{0, "b"}, {0, "se"}}),
                  "m;AIC;b;se\nA;1,5;0,25;NA\nB;2;-1,5e-1;0,1\n",
                  {"b", "se"},
                  {{0.25, -0.15}, {kAbsent, 0.1}},
                  {}},
        CellsCase{"a point among decimal commas",
                  withCells(true, {{0, "b"}}),
                  "m;AIC;b\nA;1,5;0,25\nB;2;0.5\n",
                  {},
                  {},
                  {},
                  "Line 3 holds \"0.5\" in the column \"b\": write a number, or leave the cell "
                  "empty (or NA) where the model lacks it."},
        CellsCase{"by number without a header, named by number",
                  withCells(false, {{4, ""}, {3, ""}}),
                  "A\t1\t0.25\t-1\nB\t2\t0\t1e3\n",
                  {"column 4", "column 3"},
                  {{-1, 1e3}, {0.25, 0}},
                  {}},
        CellsCase{"by number after a header, named by the header",
                  withCells(true, {{3, ""}}),
                  "m,AIC,\"b, age\"\nA,1,\"2\"\nB,2,3\n",
                  {"b, age"},
                  {{2, 3}},
                  {}},
        CellsCase{
            "infinities are read, for the averages to refuse",
            withCells(true, {{0, "b"}}),
            "m\tAIC\tb\nA\t1\tInf\nB\t2\t-inf\n",
            {"b"},
            {{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}},
            {}},
        CellsCase{"a cell that is no number",
                  withCells(true, {{0, "b"}}),
                  "m\tAIC\tb\nA\t1\t0.5\nB\t2\tn/a\n",
                  {},
                  {},
                  {},
                  "Line 3 holds \"n/a\" in the column \"b\": write a number, or leave the cell "
                  "empty (or NA) where the model lacks it."},
        CellsCase{"a decimal comma in a cell",
                  withCells(false, {{3, ""}}),
                  "A\t1\t0,5\nB\t2\t1\n",
                  {},
                  {},
                  {},
                  "Line 1 holds \"0,5\" in the column 3: write a number, or leave the cell "
                  "empty (or NA) where the model lacks it."},
        CellsCase{"a line that ends before a cell",
                  withCells(false, {{3, ""}, {4, ""}}),
                  "A\t1\t0.5\t0.1\nB\t2\t0.5\n",
                  {},
                  {},
                  {},
                  "Line 2 ends before the column 4. Check the data."},
        CellsCase{"the AIC is judged before the cells",
                  withCells(false, {{3, ""}}),
                  "A\t1\t0.5\nB\tx\ty\n",
                  {},
                  {},
                  {},
                  "Line 2 holds no AIC value (\"x\"). Check the data."},
        CellsCase{"a column the header lacks lists its names",
                  withCells(true, {{0, "b"}, {0, "se_b"}}),
                  "m\tAIC\tb\tse\nA\t1\t0.5\t0.1\n",
                  {},
                  {},
                  {},
                  "the header has no column \"se_b\"; its columns are \"m\", \"AIC\", \"b\", "
                  "\"se\"."},
        CellsCase{"a terms column the header lacks",
                  withCells(true, {}, ColumnChoice{0, "formula"}),
                  "m\tAIC\nA\t1\n",
                  {},
                  {},
                  {},
                  "the header has no column \"formula\"; its columns are \"m\", \"AIC\"."}),
    test::byLabel);

} // namespace
} // namespace ostrel
