// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/NumericValue.h"

#include "CaseName.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {
namespace {

struct NumberCase {
    const char* text;
    NumberScan::Kind kind;
    double value;
};

// Compares both fields exactly. Each message quotes the text so that an empty or blank input can
// be seen in the failure output. EXPECT_EQ on doubles uses ==, so 0.0 and -0.0 count as equal
// here.
void expectScan(const NumberScan& scan, const NumberCase& c) {
    EXPECT_EQ(scan.kind, c.kind) << '"' << c.text << '"';
    EXPECT_EQ(scan.value, c.value) << '"' << c.text << '"';
}

// Each instance of this fixture takes one NumberCase.
class NumericValueTest : public testing::TestWithParam<NumberCase> {};

// The same text goes through scanNumber and through numericValue, and each must give the case's
// value. So numericValue gives 0.0 where there is no number, and a signed infinity where the
// number is out of range, just as the scan's value does.
TEST_P(NumericValueTest, ReadsTheNumberAtTheStart) {
    expectScan(scanNumber(GetParam().text), GetParam());
    EXPECT_EQ(numericValue(GetParam().text), GetParam().value);
}

constexpr auto kNumber = NumberScan::Kind::Number;
constexpr auto kNone = NumberScan::Kind::NoNumber;
constexpr auto kRange = NumberScan::Kind::OutOfRange;
// Expected value for the out-of-range cases, with a minus sign for "-1e999".
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds each instance's test name from its text, so a failure shows which input it was.
const auto byText = test::namedBy([](const NumberCase& c) { return test::textName(c.text); });

// Rules these cases fix for scanNumber. Leading spaces are skipped, but a leading tab gives no
// number. Reading stops at the first character that cannot continue the number, so "204abc" and
// "204 5" both give 204. An exponent with no digits is left off, so "3e" and "3e+" give 3. A sign
// or a point with no digits gives no number. The words inf, infinity and nan are not numbers.
// "1e-999" underflows to 0 and still counts as a Number, while "1e999" and a twenty-digit exponent
// are OutOfRange.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumericValueTest,
    testing::Values(NumberCase{"204", kNumber, 204.0}, NumberCase{"202", kNumber, 202.0},
                    NumberCase{"-12.375", kNumber, -12.375}, NumberCase{"+5", kNumber, 5.0},
                    NumberCase{"  7.25", kNumber, 7.25}, NumberCase{".5", kNumber, 0.5},
                    NumberCase{"5.", kNumber, 5.0}, NumberCase{"-.5", kNumber, -0.5},
                    NumberCase{"2.04e2", kNumber, 204.0}, NumberCase{"1E-3", kNumber, 0.001},
                    NumberCase{"3e+2", kNumber, 300.0}, NumberCase{"3e", kNumber, 3.0},
                    NumberCase{"3e+", kNumber, 3.0}, NumberCase{"204abc", kNumber, 204.0},
                    NumberCase{"204 5", kNumber, 204.0}, NumberCase{"007", kNumber, 7.0},
                    NumberCase{"99", kNumber, 99.0}, NumberCase{"0", kNumber, 0.0},
                    NumberCase{"1e-999", kNumber, 0.0}, NumberCase{"70896.872", kNumber, 70896.872},
                    NumberCase{"", kNone, 0.0}, NumberCase{"   ", kNone, 0.0},
                    NumberCase{"AIC", kNone, 0.0}, NumberCase{"abc12", kNone, 0.0},
                    NumberCase{"-", kNone, 0.0}, NumberCase{"+.", kNone, 0.0},
                    NumberCase{".", kNone, 0.0}, NumberCase{"e5", kNone, 0.0},
                    NumberCase{"inf", kNone, 0.0}, NumberCase{"-infinity", kNone, 0.0},
                    NumberCase{"nan", kNone, 0.0}, NumberCase{"--5", kNone, 0.0},
                    NumberCase{"\t5", kNone, 0.0}, NumberCase{"1e999", kRange, kInf},
                    NumberCase{"-1e999", kRange, -kInf},
                    NumberCase{"1e99999999999999999999", kRange, kInf}),
    byText);

class WholeNumberTest : public testing::TestWithParam<NumberCase> {};

// scanWholeNumber must account for the entire text. Anything left over makes the result NoNumber,
// not a partial number.
TEST_P(WholeNumberTest, ReadsTheWholeTextOrNothing) {
    expectScan(scanWholeNumber(GetParam().text), GetParam());
}

// Trailing spaces and carriage returns are allowed, but a leading "\r" or one between digits is
// not. The incomplete exponents that scanNumber drops ("3e", "3e+") now count as leftovers and are
// rejected, and so is hex. With "1e999x" the leftover wins over out of range, giving NoNumber
// rather than OutOfRange.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeNumberTest,
    testing::Values(NumberCase{"204", kNumber, 204.0}, NumberCase{" 204 ", kNumber, 204.0},
                    NumberCase{"204\r", kNumber, 204.0}, NumberCase{"-3.5e2 \r", kNumber, -350.0},
                    NumberCase{"+.5", kNumber, 0.5}, NumberCase{"5.", kNumber, 5.0},
                    NumberCase{"1e-999", kNumber, 0.0}, NumberCase{"1e999", kRange, kInf},
                    NumberCase{"204abc", kNone, 0.0}, NumberCase{"204 5", kNone, 0.0},
                    NumberCase{"3e", kNone, 0.0}, NumberCase{"3e+", kNone, 0.0},
                    NumberCase{"0x1A", kNone, 0.0}, NumberCase{"204.5.1", kNone, 0.0},
                    NumberCase{"1e999x", kNone, 0.0}, NumberCase{"\r204", kNone, 0.0},
                    NumberCase{"204\r5", kNone, 0.0}, NumberCase{"", kNone, 0.0},
                    NumberCase{" \r", kNone, 0.0}),
    byText);

// meant is the text rewritten with a point as the decimal separator. It is std::nullopt where
// pointForm must decline.
struct PointFormCase {
    const char* text;
    std::optional<std::string> meant;
};

class PointFormTest : public testing::TestWithParam<PointFormCase> {};

TEST_P(PointFormTest, RewritesOnlyNumbersWhoseMeaningIsClear) {
    EXPECT_EQ(pointForm(GetParam().text), GetParam().meant) << '"' << GetParam().text << '"';
}

// A single comma becomes the point, with blanks trimmed. Commas are dropped as thousands
// separators when groups of three are followed by a point ("1,204.5"), or when there are two or
// more such groups ("1,204,567"). Points work the same way when a comma ends the number
// ("1.204.567,5"). "1,204" is refused because it could mean either 1.204 or 1204. Irregular
// groups, mixed separators, trailing letters and text with no comma to rewrite all give
// std::nullopt.
INSTANTIATE_TEST_SUITE_P(
    Texts, PointFormTest,
    testing::Values(PointFormCase{"204,5", "204.5"}, PointFormCase{" -0,25 ", "-0.25"},
                    PointFormCase{"3,5e2", "3.5e2"}, PointFormCase{"1,204.5", "1204.5"},
                    PointFormCase{"1.204,5", "1204.5"}, PointFormCase{"1,204,567", "1204567"},
                    PointFormCase{"1,204,567.25", "1204567.25"}, PointFormCase{",5", ".5"},
                    PointFormCase{"1,204", std::nullopt}, PointFormCase{"-1,204", std::nullopt},
                    PointFormCase{"12,34,567", std::nullopt},
                    PointFormCase{"1234,567,890", std::nullopt},
                    PointFormCase{"1,2,3", std::nullopt}, PointFormCase{"1,204.5,6", std::nullopt},
                    PointFormCase{"1.204.567,5", "1204567.5"}, PointFormCase{"1.2,5", std::nullopt},
                    PointFormCase{"204,5abc", std::nullopt}, PointFormCase{"abc,5", std::nullopt},
                    PointFormCase{"204.5", std::nullopt}, PointFormCase{"", std::nullopt}),
    test::namedBy([](const PointFormCase& c) { return test::textName(c.text); }));

// Reading stops at the 'x', so "0x1A" is read as the number 0 from its leading digit.
TEST(NumericValue, HexFormsReadOnlyTheirLeadingZero) {
    EXPECT_EQ(numericValue("0x1A"), 0.0);
    EXPECT_EQ(scanNumber("0x1A").kind, NumberScan::Kind::Number);
}

// Each result must equal the compiler's conversion of the same literal, which is the double
// nearest to the decimal.
TEST(NumericValue, PlainDecimalsReadExactlyAsTheNearestDouble) {
    EXPECT_EQ(numericValue("0.1"), 0.1);
    EXPECT_EQ(numericValue("123456789.123456789"), 123456789.123456789);
    EXPECT_EQ(numericValue("-0.0001"), -0.0001);
}

// Every place of the point in digit strings of 1 to 17 digits, each read as the library reads it.
TEST(NumericValue, DecimalsWithoutExponentReadAsTheLibraryReadsThem) {
    // A fixed seed draws the same texts on every run.
    std::mt19937_64 random(20261213);
    // Hand-picked edge texts: long runs of nines, a long digit string, a tiny fraction, leading
    // zeros, zero and negative zero.
    std::vector<std::string> texts = {"999999999999999",
                                      "9007199254740993",
                                      "0.000000000000001",
                                      "000000000000000.5",
                                      "123456789012345.6",
                                      "0",
                                      "-0.0"};
    // Each length from 1 to 17 gets 200 draws. Each draw adds two texts: the digits with a point
    // placed somewhere in them (every other one negative), and the bare digits. That is 6800 texts
    // in addition to the seven fixed ones.
    for (std::size_t digits = 1; digits <= 17; ++digits) {
        for (int draw = 0; draw < 200; ++draw) {
            std::string number;
            for (std::size_t i = 0; i < digits; ++i)
                number += static_cast<char>('0' + random() % 10);
            // The point position runs from 0 to digits inclusive, so texts like ".123" and "123."
            // occur too.
            const std::size_t point = random() % (digits + 1);
            texts.push_back((draw % 2 == 0 ? "" : "-") + number.substr(0, point) + "." +
                            number.substr(point));
            texts.push_back(number);
        }
    }
    for (const std::string& text : texts) {
        double expected = 0.0;
        // The sign is taken off and put back after the magnitude is read. Negation is exact, so
        // "-0.0" expects -0.0.
        const bool negative = text.starts_with('-');
        const std::string_view magnitude = std::string_view(text).substr(negative ? 1 : 0);
        // std::from_chars reads the magnitude, rounding to nearest. This is the reference the scan
        // must match.
        std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), expected);
        if (negative)
            expected = -expected;
        const NumberScan scan = scanWholeNumber(text);
        EXPECT_EQ(scan.kind, NumberScan::Kind::Number) << text;
        // Bit patterns are compared, so a sign difference on zero or a one-ulp difference fails
        // where == would pass.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(scan.value), std::bit_cast<std::uint64_t>(expected))
            << text;
    }
}

} // namespace
} // namespace ostrel
