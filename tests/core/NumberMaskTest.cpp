// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/NumberMask.h"

#include "CaseName.h"

#include <array>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace ostrel {
namespace {

struct MaskCase {
    double value;
    std::string aic;
    std::string difference;
};

class AicMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(AicMaskTest, FourDecimalsTrailingZerosDropped) {
    EXPECT_EQ(NumberMask::aic(GetParam().value), GetParam().aic);
    EXPECT_EQ(NumberMask::difference(std::fabs(GetParam().value)), GetParam().difference);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AicMaskTest,
    testing::Values(MaskCase{204, "+204.0", "204.0"}, MaskCase{0, "+0.0", "0.0"},
                    MaskCase{-0.0, "+0.0", "0.0"}, MaskCase{0.5, "+0.5", "0.5"},
                    MaskCase{-12.5, "-12.5", "12.5"},
                    MaskCase{70896.872, "+70896.872", "70896.872"},
                    MaskCase{1.23456, "+1.2346", "1.2346"}, MaskCase{1.23454, "+1.2345", "1.2345"},
                    MaskCase{0.00004, "+0.0", "0.0"}, MaskCase{9.99996, "+10.0", "10.0"},
                    MaskCase{12345678901.0, "+12345678901.0", "12345678901.0"},
                    MaskCase{1e20, "+100000000000000000000.0", "100000000000000000000.0"},
                    // Exact binary ties round away from zero, not to even.
                    MaskCase{0.03125, "+0.0313", "0.0313"}, MaskCase{-0.03125, "-0.0313", "0.0313"},
                    MaskCase{31.96875, "+31.9688", "31.9688"},
                    MaskCase{0.15625, "+0.1563", "0.1563"},
                    // Not ties: the double lies just off the decimal half.
                    MaskCase{0.00015, "+0.0001", "0.0001"}, MaskCase{2.00005, "+2.0", "2.0"},
                    MaskCase{2.00015, "+2.0002", "2.0002"}),
    test::namedBy([](const MaskCase& c) { return test::numberName(c.value); }));

struct TextCase {
    double value;
    std::string text;
};

std::string valueName(const TextCase& c) {
    return test::numberName(c.value);
}

class WeightMaskTest : public testing::TestWithParam<TextCase> {};

TEST_P(WeightMaskTest, FourDecimalsOrBelowThreshold) {
    EXPECT_EQ(NumberMask::weight(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, WeightMaskTest,
                         testing::Values(TextCase{0.22417610841353866, "0.2242"},
                                         TextCase{0.6093738418751871, "0.6094"},
                                         TextCase{0.0015104867369516613, "0.0015"},
                                         TextCase{1.0, "1.0"}, TextCase{0.25, "0.25"},
                                         TextCase{0.00005, "0.0001"}, TextCase{0.0000499, "<.0001"},
                                         TextCase{0.0, "<.0001"}),
                         test::namedBy(valueName));

class RatioMaskTest : public testing::TestWithParam<TextCase> {};

TEST_P(RatioMaskTest, TwoDecimalsOrAboveThreshold) {
    EXPECT_EQ(NumberMask::evidenceRatio(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RatioMaskTest,
    testing::Values(TextCase{1.0, "1.0"}, TextCase{2.7182818284590455, "2.72"},
                    TextCase{403.4287934927351, "403.43"}, TextCase{7.38905609893065, "7.39"},
                    TextCase{0.125, "0.13"}, TextCase{0.625, "0.63"}, TextCase{99999.0, "99999.0"},
                    TextCase{99999.004, "99999.0"}, TextCase{99999.005, ">99999"},
                    TextCase{99999.5, ">99999"},
                    TextCase{std::numeric_limits<double>::infinity(), ">99999"}),
    test::namedBy(valueName));

// A table set to one number of decimals: N for the criterion, differences and ratios, N + 1 for
// weights, every decimal kept, no "+", and the thresholds in the weights' decimals.
TEST(NumberMask, EvenDecimalsForEveryForm) {
    using Form = NumberMask::Form;
    struct Case {
        double value;
        Form form;
        int digits;
        std::string figure;
    };
    const Case cases[] = {
        {204.0, Form::Aic, 2, "204.00"},
        {204.0, Form::Aic, 0, "204"},
        {204.70588, Form::Aic, 4, "204.7059"},
        {204.5, Form::Aic, 0, "205"}, // an exact tie, away from zero
        {-3.5, Form::Aic, 0, "-4"},
        {-0.004, Form::Aic, 2, "0.00"}, // no sign on what rounds to zero
        {-1234.567, Form::Aic, 2, "-1234.57"},
        {1e6, Form::Aic, 2, "1000000.00"},
        {0.125, Form::Difference, 2, "0.13"},
        {9.995, Form::Difference, 2, "9.99"}, // the double is a little below 9.995
        {0.0, Form::Difference, 4, "0.0000"},
        {0.6093738418751871, Form::Weight, 2, "0.609"},
        {0.6093738418751871, Form::Weight, 0, "0.6"},
        {0.6093738418751871, Form::Weight, 4, "0.60937"},
        {1.0, Form::Weight, 2, "1.000"},
        {0.0625, Form::Weight, 2, "0.063"}, // an exact tie
        {0.001, Form::Weight, 2, "0.001"},
        {0.0009999, Form::Weight, 2, "<0.001"},
        {0.0, Form::Weight, 2, "<0.001"},
        {0.04, Form::Weight, 0, "<0.1"},
        {0.000004, Form::Weight, 4, "<0.00001"},
        {403.4287934927351, Form::EvidenceRatio, 2, "403.43"},
        {403.4287934927351, Form::EvidenceRatio, 0, "403"},
        {1.0, Form::EvidenceRatio, 4, "1.0000"},
        {99999.0, Form::EvidenceRatio, 2, "99999.00"},
        {100000.0, Form::EvidenceRatio, 2, ">99999"},
        {std::numeric_limits<double>::infinity(), Form::EvidenceRatio, 2, ">99999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberMask::even(c.value, c.form, c.digits), c.figure)
            << c.value << " with " << c.digits << " digits";
}

TEST(NumberMask, LargestDoubleIsWrittenInFull) {
    const std::string text = NumberMask::difference(std::numeric_limits<double>::max());
    EXPECT_EQ(text.size(), 309u + 2u);
    EXPECT_EQ(text.substr(0, 6), "179769");
    EXPECT_EQ(text.substr(text.size() - 2), ".0");
}

} // namespace
} // namespace ostrel

namespace ostrel {
namespace {

// The rounding the masks promise, done the slow and obvious way on the double's exact decimal
// expansion: keep `decimals` places, round half away from zero, drop zeros down to one decimal.
std::string referenceFormat(double value, int decimals) {
    std::array<char, 1500> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                   std::chars_format::fixed, 1100);
    std::string exact(buffer.data(), end.ptr);
    const std::size_t point = exact.find('.');
    std::string kept = exact.substr(0, point + 1 + decimals);
    if (exact[point + 1 + decimals] >= '5') {
        std::size_t i = kept.size();
        while (i-- > 0) {
            if (kept[i] == '.')
                continue;
            if (kept[i] != '9') {
                ++kept[i];
                break;
            }
            kept[i] = '0';
            if (i == 0)
                kept.insert(kept.begin(), '1');
        }
    }
    std::size_t last = kept.find_last_not_of('0');
    if (kept[last] == '.')
        ++last;
    kept.erase(last + 1);
    return (value < 0 ? "-" : "") + kept;
}

TEST(NumberMask, AgreesWithExactDecimalRounding) {
    std::mt19937_64 random(7);
    std::vector<double> values;
    // Random values across the magnitudes a report meets, near the fast path's limit included.
    for (int exponent = -20; exponent <= 60; ++exponent) {
        for (int i = 0; i < 400; ++i) {
            const double mantissa = std::uniform_real_distribution<double>(1.0, 2.0)(random);
            values.push_back(std::ldexp(mantissa, exponent));
        }
    }
    // Exact ties at two places (odd eighths) and four places (odd thirty-seconds), small and
    // on both sides of the fast path's limit near 4.5e11, with their neighbours one unit in the
    // last place away.
    for (double base : {0.0, 1024.0, std::ldexp(1.0, 38), std::ldexp(1.0, 39), 1e12}) {
        for (int k = 0; k < 500; ++k) {
            for (double tie : {base + (2 * k + 1) / 8.0, base + (2 * k + 1) / 32.0}) {
                values.push_back(tie);
                values.push_back(std::nextafter(tie, 0.0));
                values.push_back(std::nextafter(tie, 1e300));
            }
        }
    }
    for (double value : values) {
        // The masks' places, and one and seven for the chart's scales, seven beyond the fast path.
        for (int decimals : {1, 2, 4, 7}) {
            for (double signedValue : {value, -value}) {
                ASSERT_EQ(NumberMask::format(signedValue, decimals, false),
                          referenceFormat(signedValue, decimals))
                    << std::hexfloat << signedValue << " at " << decimals << " places";
            }
        }
    }
}

} // namespace
} // namespace ostrel
