// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace ostrel {

// The decimal with the fewest significant digits that reads back as a given double, of those the
// closest to it, and of two equally close the one with an even last digit: the digits
// std::to_chars writes for the shortest form, found without the library's general algorithm.
class ShortestDecimal {
public:
    // `value` is finite and above zero.
    static ShortestDecimal of(double value);

    // The significant digits as a whole number, without trailing zeros: at most 17 digits.
    std::uint64_t digits() const { return digits_; }
    // The power of ten of the last digit: the value is digits() * 10^exponent().
    int exponent() const { return exponent_; }

private:
    ShortestDecimal(std::uint64_t digits, int exponent);
    // Divides the digits by 10^Zeros when it divides them evenly.
    template <int Zeros> bool dropTrailingZeros();

    std::uint64_t digits_;
    int exponent_;
};

} // namespace ostrel
