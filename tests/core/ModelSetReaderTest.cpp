// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelSetReader.h"

#include "StreamLineSource.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace ostrel {
namespace {

struct ReadOutcome {
    ModelSet set;
    std::optional<ReadError> error;
};

ReadOutcome readCount(const std::string& bytes, std::size_t count) {
    std::istringstream stream(bytes);
    StreamLineSource source(stream);
    ReadOutcome outcome;
    outcome.error = ModelSetReader::readModelSet(source, count, outcome.set);
    return outcome;
}

ReadOutcome readAll(const std::string& bytes) {
    std::istringstream stream(bytes);
    StreamLineSource source(stream);
    ReadOutcome outcome;
    outcome.error = ModelSetReader::readAllModels(source, outcome.set);
    return outcome;
}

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
    ASSERT_EQ(ModelSetReader::parseLine(c.line, 1, entry), std::nullopt);
    EXPECT_EQ(entry.name, c.name);
    EXPECT_EQ(entry.aicText, c.aicText);
    EXPECT_EQ(entry.aic, c.aic);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLineTest,
    testing::Values(
        LineCase{"tab", "A1\t204", "A1", "204", 204.0},
        LineCase{"comma", "A1,204", "A1", "204", 204.0},
        LineCase{"negative", "M\t-12.5", "M", "-12.5", -12.5},
        LineCase{"decimal comma splits the value", "A1\t204,5", "A1", "204", 204.0},
        LineCase{"comma in the name", "A,1\t204", "A", "1", 1.0},
        LineCase{"extra fields ignored", "A1\t204\tnote\t7", "A1", "204", 204.0},
        LineCase{"blanks before the value", "A1\t  204", "A1", "  204", 204.0},
        LineCase{"trailing text after the number", "A1\t204 (k=3)", "A1", "204 (k=3)", 204.0},
        LineCase{"long name cut", "LongModelName\t1", "LongMode", "1", 1.0},
        LineCase{"non-ASCII name cut by characters",
                 "\u00e9\u00e8\u00ea\u00eb\u00e0\u00e2\u00e4\u00f4\u00f6\t3",
                 "\u00e9\u00e8\u00ea\u00eb\u00e0\u00e2\u00e4\u00f4", "3", 3.0},
        LineCase{"emoji never split", "abcdefg\U0001F600z\t3", "abcdefg\U0001F600", "3", 3.0},
        LineCase{"invalid UTF-8 repaired", "M\xFF\t3", "M\xEF\xBF\xBD", "3", 3.0},
        LineCase{"empty name", "\t5", "", "5", 5.0},
        LineCase{"exponent", "X\t2.04e2", "X", "2.04e2", 204.0}),
    [](const testing::TestParamInfo<LineCase>& info) {
        std::string name = info.param.label;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

struct RefusedCase {
    std::string line;
    ReadError::Kind kind;
};

class RefusedLineTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedLineTest, ALineWithoutAUsableAicIsRefused) {
    ModelSetReader::ParsedLine entry;
    const auto error = ModelSetReader::parseLine(GetParam().line, 4, entry);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, (ReadError{GetParam().kind, 4}));
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedLineTest,
                         testing::Values(RefusedCase{"", ReadError::Kind::NoAicValue},
                                         RefusedCase{"Model\tAIC", ReadError::Kind::NoAicValue},
                                         RefusedCase{"A1 204", ReadError::Kind::NoAicValue},
                                         RefusedCase{"A1\t\t204", ReadError::Kind::NoAicValue},
                                         RefusedCase{"A1\tinf", ReadError::Kind::NoAicValue},
                                         RefusedCase{"A1\t1e999", ReadError::Kind::AicOutOfRange},
                                         RefusedCase{"A1\t-1e999", ReadError::Kind::AicOutOfRange},
                                         RefusedCase{"A1\t1.7e308",
                                                     ReadError::Kind::AicOutOfRange}));

TEST(ModelSetReader, MinusZeroReadsAsZero) {
    ModelSetReader::ParsedLine entry;
    ASSERT_FALSE(ModelSetReader::parseLine("B\t-0", 1, entry));
    EXPECT_EQ(entry.aic, 0.0);
    EXPECT_FALSE(std::signbit(entry.aic));
}

TEST(ModelSetReader, ReadsExactlyTheCountAndLeavesLaterLinesUnread) {
    const ReadOutcome outcome = readCount("A\t1\nB\t2\nC\t3\nD\tnot read\n", 3);
    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(outcome.set.count(), 3u);
    EXPECT_EQ(outcome.set.name(2), "C");
    EXPECT_EQ(outcome.set.aic(2), 3.0);
}

TEST(ModelSetReader, ByteOrderMarkAndLineEndsDoNotReachTheNames) {
    const ReadOutcome outcome = readCount("\xEF\xBB\xBF"
                                          "A1\t204\r\nA2\t202",
                                          2);
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.set.name(0), "A1");
    EXPECT_EQ(outcome.set.name(1), "A2");
    EXPECT_EQ(outcome.set.aic(1), 202.0);
}

TEST(ModelSetReader, RefusalsNameTheLine) {
    EXPECT_EQ(readCount("A\t1\nB\t2\n", 4).error, (ReadError{ReadError::Kind::MissingLine, 3}));
    EXPECT_EQ(readCount("A\t1\n\nC\t3\n", 3).error, (ReadError{ReadError::Kind::NoAicValue, 2}));
    EXPECT_EQ(readCount("Model\tAIC\nA\t1\n", 2).error,
              (ReadError{ReadError::Kind::NoAicValue, 1}));
    EXPECT_EQ(readCount("A\t1\n" + std::string(2 * 1024 * 1024, 'x') + "\n", 2).error,
              (ReadError{ReadError::Kind::LineTooLong, 2}));
}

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

TEST(ReadError, MessagesNameTheLine) {
    EXPECT_EQ((ReadError{ReadError::Kind::NoAicValue, 4}).message(),
              "Line 4 holds no AIC value. Check the data.");
    EXPECT_EQ((ReadError{ReadError::Kind::AicOutOfRange, 7}).message(),
              "Line 7 holds an AIC value out of range. Check the data.");
    EXPECT_NE((ReadError{ReadError::Kind::MissingLine, 3}).message().find("Line 3 "),
              std::string::npos);
    EXPECT_NE((ReadError{ReadError::Kind::LineTooLong, 9}).message().find("Line 9 "),
              std::string::npos);
}

} // namespace
} // namespace ostrel
