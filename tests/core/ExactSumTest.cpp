// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ExactSum.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace ostrel {
namespace {

// One sum to check: the terms in order, then repeatedTerm added repeats times, so runs such as
// 4096 copies of 2^-64 need no literal list.
struct SumCase {
    const char* label;
    std::vector<double> terms;
    double repeatedTerm; // added `repeats` times after the terms
    int repeats;
    double expected;
};

// Adds every term before rounding once through rounded(), so the result is compared with the
// single rounded total.
double exactSum(const SumCase& c) {
    ExactSum sum;
    for (double term : c.terms)
        sum.add(term);
    for (int i = 0; i < c.repeats; ++i)
        sum.add(c.repeatedTerm);
    return sum.rounded();
}

// The expected totals are the exact sums, rounded to the nearest double by hand.
TEST(ExactSum, RoundsTheExactSumOnce) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Worked tie: 1 + 2^-53 lies exactly halfway between 1 and 1 + 2^-52, and rounding to even
    // gives 1. Adding 2^-1074 lifts it just above halfway, so it rounds up, which only a sum
    // keeping every bit down to the smallest subnormal can see.
    const SumCase cases[] = {
        {"nothing added is 0", {}, 0.0, 0, 0.0},
        {"negative zero is 0", {-0.0, -0.0}, 0.0, 0, 0.0},
        {"a single term is itself", {0x1.23456789abcdfp-3}, 0.0, 0, 0x1.23456789abcdfp-3},
        {"ten tenths are 1, where a plain sum gives 1 - 2^-53", {}, 0.1, 10, 1.0},
        {"2^12 terms of 2^-64 add one unit of 1 in the last place",
         {1.0},
         0x1p-64,
         4096,
         0x1.0000000000001p+0},
        {"a tie goes to the even neighbour below", {1.0, 0x1p-53}, 0.0, 0, 1.0},
        {"a tie goes to the even neighbour above",
         {0x1.0000000000001p+0, 0x1p-53},
         0.0,
         0,
         0x1.0000000000002p+0},
        {"the smallest subnormal, far below, breaks a tie",
         {1.0, 0x1p-53, 0x1p-1074},
         0.0,
         0,
         0x1.0000000000001p+0},
        {"a bit in the word below the window breaks a tie",
         {0x1p+20, 0x1p-33, 0x1p-45},
         0.0,
         0,
         0x1.0000000000001p+20},
        {"subnormals add exactly", {}, 0x1p-1074, 3, 0x0.0000000000003p-1022},
        {"the largest subnormal and the smallest make the smallest normal",
         {0x0.fffffffffffffp-1022, 0x1p-1074},
         0.0,
         0,
         0x1p-1022},
        {"a carry runs through two full words",
         {0x1.fffffffffffffp-1011, 0x1.ffcp-1064, 0x1.fffffffffffffp-947, 0x1.ffcp-1000, 0x1p-1074},
         0.0,
         0,
         0x1p-946},
        {"the largest double twice is past the largest", {kLargest, kLargest}, 0.0, 0, kInfinity},
        {"a tie above the largest double, odd, rounds away to infinity",
         {kLargest, 0x1p+970},
         0.0,
         0,
         kInfinity},
        {"just below that tie stays the largest",
         {kLargest, 0x1.fffffffffffffp+969},
         0.0,
         0,
         kLargest},
    };
    for (const SumCase& c : cases)
        EXPECT_EQ(exactSum(c), c.expected) << c.label;
}

// Terms of 2^-40 to 1 in every order and split into parts summed apart and merged: one total,
// the exact one, worked out here in whole units of 2^-92, the lowest bit any of them has.
TEST(ExactSum, AnyOrderAndAnySplitGiveTheExactTotal) {
    // A fixed seed, so the terms and shuffles are the same on every run.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> spread(0.0, 40.0);
    std::vector<double> terms(100'000);
    unsigned __int128 units = 0;
    for (double& term : terms) {
        term = std::exp2(-spread(random));
        // Each term is 2^-x with x below 40, so its lowest bit is no lower than 2^-92 and the
        // scaled term is a whole number. 100000 of them stay below 2^109, inside 128 bits, so
        // units is exact.
        units += static_cast<unsigned __int128>(std::ldexp(term, 92));
    }
    // Converting the integer to a double rounds the exact total once, and scaling by 2^-92 is
    // exact.
    const double exact = std::ldexp(static_cast<double>(units), -92);

    for (const std::size_t parts : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
        // Each pass shuffles anew, deals the terms round robin into the parts and merges them with
        // add(ExactSum), so both order and splitting are exercised.
        std::shuffle(terms.begin(), terms.end(), random);
        std::vector<ExactSum> sums(parts);
        for (std::size_t i = 0; i < terms.size(); ++i)
            sums[i % parts].add(terms[i]);
        ExactSum total;
        for (const ExactSum& part : sums)
            total.add(part);
        EXPECT_EQ(total.rounded(), exact) << parts << " parts";
    }
}

} // namespace
} // namespace ostrel
