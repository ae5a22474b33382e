// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShortestDecimal.h"

#include <bit>
#include <iterator>

// Raffaello Giulietti's Schubfach method (his paper "The Schubfach way to render doubles"). The
// interval of reals that round to the double is scaled by a power of ten to integers, where it
// holds at most one number of one digit less than its scaled middle; if that one is outside, the
// answer is the middle rounded down or up, whichever is inside, or the closer. The products are
// rounded to odd, which keeps every comparison exact although the powers of ten are carried to
// 128 bits only.

namespace ostrel {
namespace {

struct PowerOfTen {
    std::uint64_t high;
    std::uint64_t low;
};

constexpr int kLowestPower = -292;
constexpr int kHighestPower = 324;
constexpr PowerOfTen kPowersOfTen[] = {
#include "PowerOfTenTable.inc"
};
static_assert(std::size(kPowersOfTen) == kHighestPower - kLowestPower + 1);

constexpr int kFractionBits = 52;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
constexpr int kExponentBias = 1023 + kFractionBits;

// floor(log10(2^e)), or of 3/4 * 2^e, for |e| <= 1500, and floor(log2(10^e)) for |e| <= 1233,
// by fixed-point multiplication; C++20 shifts negative numbers arithmetically.
int floorLog10OfPowerOfTwo(int e, bool threeQuarters) {
    return (e * 1262611 - (threeQuarters ? 524031 : 0)) >> 22;
}

int floorLog2OfPowerOfTen(int e) {
    return (e * 1741647) >> 19;
}

// The 128-bit product a * b as its high and low 64 bits.
struct Product {
    std::uint64_t high;
    std::uint64_t low;
};

Product multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    __extension__ const auto product = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    // Without a 128-bit type (MSVC, say): four products of 32-bit halves, none of whose sums
    // can overflow.
    constexpr std::uint64_t kLowHalf = 0xFFFF'FFFF;
    const std::uint64_t lowLow = (a & kLowHalf) * (b & kLowHalf);
    const std::uint64_t highLow = (a >> 32) * (b & kLowHalf);
    const std::uint64_t lowHigh = (a & kLowHalf) * (b >> 32);
    const std::uint64_t middle = highLow + (lowLow >> 32) + (lowHigh & kLowHalf);
    return {(a >> 32) * (b >> 32) + (middle >> 32) + (lowHigh >> 32),
            (middle << 32) | (lowLow & kLowHalf)};
#endif
}

// g * scaled / 2^127 rounded down, with its last bit set when anything was cut off.
std::uint64_t scaleRoundingToOdd(PowerOfTen g, std::uint64_t scaled) {
    const std::uint64_t carriedUp = multiply(scaled, g.low).high;
    const Product upper = multiply(scaled, g.high);
    const std::uint64_t low = upper.low + carriedUp;
    const std::uint64_t high = upper.high + (low < carriedUp ? 1 : 0);
    const std::uint64_t cutOff = low != 0 ? 1 : 0;
    return (high << 1) | (low >> 63) | cutOff;
}

} // namespace

ShortestDecimal::ShortestDecimal(std::uint64_t digits, int exponent)
    : digits_(digits), exponent_(exponent) {
    // Most results end in another digit: one check, and a divisor that is a constant, which the
    // compiler turns into a multiplication.
    if (digits_ % 10 != 0)
        return;
    while (dropTrailingZeros<8>()) {
    }
    dropTrailingZeros<4>();
    dropTrailingZeros<2>();
    dropTrailingZeros<1>();
}

template <int Zeros> bool ShortestDecimal::dropTrailingZeros() {
    constexpr std::uint64_t kPower = [] {
        std::uint64_t power = 1;
        for (int i = 0; i < Zeros; ++i)
            power *= 10;
        return power;
    }();
    if (digits_ % kPower != 0)
        return false;
    digits_ /= kPower;
    exponent_ += Zeros;
    return true;
}

ShortestDecimal ShortestDecimal::of(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t fraction = bits & (kHiddenBit - 1);
    const auto biasedExponent = static_cast<int>(bits >> kFractionBits);

    // value = significand * 2^binaryExponent; subnormals share the smallest normal exponent.
    const std::uint64_t significand = biasedExponent != 0 ? fraction | kHiddenBit : fraction;
    const int binaryExponent = (biasedExponent != 0 ? biasedExponent : 1) - kExponentBias;

    // The interval's ends and middle in quarters of a unit: the ends lie half a unit away,
    // except below a power of two, where the next double down is half as far.
    const bool lowerEndCloser = fraction == 0 && biasedExponent > 1;
    const std::uint64_t lowerEnd = 4 * significand - (lowerEndCloser ? 1 : 2);
    const std::uint64_t middle = 4 * significand;
    const std::uint64_t upperEnd = 4 * significand + 2;

    const int k = floorLog10OfPowerOfTwo(binaryExponent, lowerEndCloser);
    const int shift = binaryExponent + floorLog2OfPowerOfTen(-k);
    const PowerOfTen g = kPowersOfTen[-k - kLowestPower];
    const std::uint64_t scaledLower = scaleRoundingToOdd(g, lowerEnd << shift);
    const std::uint64_t scaledMiddle = scaleRoundingToOdd(g, middle << shift);
    const std::uint64_t scaledUpper = scaleRoundingToOdd(g, upperEnd << shift);

    // With an even significand the ends themselves read back as the value.
    const bool endsIncluded = significand % 2 == 0;
    const std::uint64_t lowest = scaledLower + (endsIncluded ? 0 : 1);
    const std::uint64_t highest = scaledUpper - (endsIncluded ? 0 : 1);

    // s: the value times 10^-k, rounded down. A number of one digit less, s / 10 or the next
    // above it, lies in the interval at most once; when it does, it is the answer.
    const std::uint64_t s = scaledMiddle / 4;
    if (s >= 10) {
        const std::uint64_t shorter = s / 10;
        const bool shorterBelowInside = lowest <= 40 * shorter;
        const bool shorterAboveInside = 40 * shorter + 40 <= highest;
        if (shorterBelowInside != shorterAboveInside)
            return {shorter + (shorterAboveInside ? 1 : 0), k + 1};
    }

    // Otherwise s or s + 1, whichever is inside; when both are, the closer, and on a tie the
    // even one.
    const bool belowInside = lowest <= 4 * s;
    const bool aboveInside = 4 * s + 4 <= highest;
    if (belowInside != aboveInside)
        return {s + (aboveInside ? 1 : 0), k};
    const std::uint64_t halfway = 4 * s + 2;
    const bool roundUp = scaledMiddle > halfway || (scaledMiddle == halfway && s % 2 != 0);
    return {s + (roundUp ? 1 : 0), k};
}

} // namespace ostrel
