// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace ostrel {

// The exact sum of non-negative finite doubles, rounded to the nearest double (ties to even)
// only when asked. It is one long whole number of units of the smallest subnormal, 2^-1074,
// wide enough for 2^64 terms as large as the largest double, so no addition ever rounds: the
// total is the same to the bit whatever the order of the terms, and however they were shared
// out into sums that were merged later.
class ExactSum {
public:
    // Adds a non-negative finite term (-0 counts as 0).
    void add(double term) {
        const auto bits = std::bit_cast<std::uint64_t>(term);
        // The sign bit left out, so that no term, whatever it is, writes outside the words.
        const auto biasedExponent = static_cast<std::size_t>((bits >> kFractionBits) & 0x7FF);
        const std::uint64_t fraction = bits & (kImplicitBit - 1);
        // A normal double is (2^52 + fraction) * 2^(biasedExponent - 1075), a subnormal one
        // fraction * 2^-1074: the lowest bit of the significand lies biasedExponent - 1 units
        // up, or at the units themselves.
        if (biasedExponent == 0)
            addShifted(fraction, 0);
        else
            addShifted(fraction | kImplicitBit, biasedExponent - 1);
    }

    // Adds the terms of `other`.
    void add(const ExactSum& other);

    // The double nearest the sum, ties to even; infinity past the largest double.
    double rounded() const;

private:
    static constexpr int kFractionBits = 52;
    static constexpr std::uint64_t kImplicitBit = std::uint64_t{1} << kFractionBits;
    static constexpr std::size_t kWordBits = 64;
    // Bits 0 to 2097 for a single term, and 64 more for the carries of 2^64 of them.
    static constexpr std::size_t kWords = 34;

    // Adds `significand` times 2^position units. It spans this word and the next, and a carry
    // out of the next one runs on up, which is rare.
    void addShifted(std::uint64_t significand, std::size_t position) {
        const std::size_t word = position / kWordBits;
        const std::size_t shift = position % kWordBits;
        const std::uint64_t low = significand << shift;
        // Shifted in two steps, so that a shift of 0 makes no shift of the whole 64 bits.
        const std::uint64_t high = (significand >> 1) >> (kWordBits - 1 - shift);
        words_[word] += low;
        const std::uint64_t next = high + (words_[word] < low ? 1 : 0);
        words_[word + 1] += next;
        bool carry = words_[word + 1] < next;
        std::size_t above = word + 2;
        for (; carry; ++above)
            carry = ++words_[above] == 0;
        used_ = std::max(used_, above);
    }

    // Whether any of the words below `word` is not 0.
    bool anyBitBelow(std::size_t word) const;

    std::array<std::uint64_t, kWords> words_{}; // the lowest first
    std::size_t used_ = 0;                      // the words from here up are all 0
};

} // namespace ostrel
