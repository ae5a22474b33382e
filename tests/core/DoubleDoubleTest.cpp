// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DoubleDouble.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace ostrel {
namespace {

using Wide = __int128;

// A finite double as an integer times 2^exponent, the integer of at most 53 bits.
struct Scaled {
    Wide whole;
    int exponent;
};

Scaled scaled(double value) {
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    return {static_cast<Wide>(std::ldexp(fraction, 53)), exponent - 53};
}

// `value` in units of 2^exponent, which must divide it.
Wide inUnits(double value, int exponent) {
    const double units = std::ldexp(value, -exponent);
    EXPECT_EQ(units, std::trunc(units)) << value << " is not a whole number of 2^" << exponent;
    return static_cast<Wide>(units);
}

// The product's two parts add up to a * b exactly: checked in integers of up to 106 bits. A
// library fma that rounds twice (MinGW-w64's) fails this for many of the pairs.
TEST(DoubleDoubleTest, ProductIsExactOverTheWholeRange) {
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-400, 400);
    std::bernoulli_distribution negative(0.5);
    const auto factor = [&](int shift) {
        const double magnitude = std::ldexp(mantissa(random), exponent(random) + shift);
        return negative(random) ? -magnitude : magnitude;
    };
    // The second half of the pairs has one factor beyond 2^995, split at a smaller scale.
    for (int i = 0; i < 20000; ++i) {
        const double a = factor(i < 10000 ? 0 : 600);
        const double b = factor(i < 10000 ? 0 : -600);
        const DoubleDouble p = DoubleDouble::product(a, b);
        const Scaled x = scaled(a);
        const Scaled y = scaled(b);
        const int unit = x.exponent + y.exponent;
        ASSERT_EQ(inUnits(p.high(), unit) + inUnits(p.low(), unit), x.whole * y.whole)
            << std::hexfloat << a << " * " << b;
        ASSERT_EQ(p.high(), a * b);
    }
}

struct QuotientCase {
    double dividend;
    double divisor;
    double high;
    double low;
};

// Expected parts from exact rational arithmetic: the double nearest the quotient, and the double
// nearest what it leaves.
TEST(DoubleDoubleTest, QuotientKeepsWhatTheDoubleLeaves) {
    constexpr QuotientCase kCases[] = {
        {0x1p+0, 0x1.8p+1, 0x1.5555555555555p-2, 0x1.5555555555555p-56},
        {0x1p+1, 0x1.cp+2, 0x1.2492492492492p-2, 0x1.2492492492492p-56},
        {0x1.999999999999ap-4, 0x1.6666666666666p-1, 0x1.2492492492493p-3, -0x1.a1f58d0fac685p-59},
        {0x1.e240c9fbe76c9p+16, -0x1.4f8b588e368f1p-17, -0x1.6fee0e1a00000p+33,
         0x1.36f18e47d0800p-21},
        {0x1.7e43c8800759cp+996, 0x1.cp+2, 0x1.b4dfc092518b2p+993, 0x1.2492492492492p+939},
    };
    for (const QuotientCase& c : kCases) {
        const DoubleDouble q = DoubleDouble(c.dividend).dividedBy(c.divisor);
        EXPECT_EQ(q.high(), c.high) << std::hexfloat << c.dividend << " / " << c.divisor;
        EXPECT_EQ(q.low(), c.low) << std::hexfloat << c.dividend << " / " << c.divisor;
    }
}

} // namespace
} // namespace ostrel
