// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumericValue.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace ostrel {
namespace {

struct NumberCase {
    const char* text;
    NumberScan::Kind kind;
    double value;
};

class NumericValueTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumericValueTest, ReadsTheNumberAtTheStart) {
    const NumberCase& c = GetParam();
    const NumberScan scan = scanNumber(c.text);
    EXPECT_EQ(scan.kind, c.kind) << '"' << c.text << '"';
    EXPECT_EQ(scan.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(numericValue(c.text), c.value);
}

constexpr auto kNumber = NumberScan::Kind::Number;
constexpr auto kNone = NumberScan::Kind::NoNumber;
constexpr auto kRange = NumberScan::Kind::OutOfRange;
constexpr double kInf = std::numeric_limits<double>::infinity();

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
                    NumberCase{"1e99999999999999999999", kRange, kInf}));

TEST(NumericValue, HexFormsReadOnlyTheirLeadingZero) {
    EXPECT_EQ(numericValue("0x1A"), 0.0);
    EXPECT_EQ(scanNumber("0x1A").kind, NumberScan::Kind::Number);
}

TEST(NumericValue, PlainDecimalsReadExactlyAsTheNearestDouble) {
    EXPECT_EQ(numericValue("0.1"), 0.1);
    EXPECT_EQ(numericValue("123456789.123456789"), 123456789.123456789);
    EXPECT_EQ(numericValue("-0.0001"), -0.0001);
}

} // namespace
} // namespace ostrel
