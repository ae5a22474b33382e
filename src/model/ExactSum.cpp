// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ExactSum.h"

#include <cmath>

namespace ostrel {

void ExactSum::add(const ExactSum& other) {
    const std::size_t used = std::max(used_, other.used_);
    std::uint64_t carry = 0;
    std::size_t word = 0;
    for (; word < used || carry != 0; ++word) {
        const std::uint64_t sum = words_[word] + other.words_[word];
        const std::uint64_t withCarry = sum + carry;
        carry = (sum < other.words_[word] ? 1 : 0) + (withCarry < carry ? 1 : 0);
        words_[word] = withCarry;
    }
    used_ = std::max(used, word);
}

double ExactSum::rounded() const {
    std::size_t top = used_;
    while (top > 0 && words_[top - 1] == 0)
        --top;
    if (top == 0)
        return 0.0;
    // The 64 bits from the highest one set down, which a conversion rounds to the 53 of a
    // double; the bits further down only break what would otherwise be a tie, so they are
    // looked at only then, and a 1 for them in the lowest bit of the 64 breaks it.
    const std::uint64_t highest = words_[top - 1];
    const std::uint64_t below = top >= 2 ? words_[top - 2] : 0;
    const int leadingZeros = std::countl_zero(highest);
    std::uint64_t window = highest << leadingZeros;
    std::uint64_t leftBelow = below;
    if (leadingZeros > 0) {
        window |= below >> (static_cast<int>(kWordBits) - leadingZeros);
        leftBelow = below << leadingZeros;
    }
    constexpr std::uint64_t kDroppedBits = (std::uint64_t{1} << (kWordBits - 53)) - 1;
    constexpr std::uint64_t kHalfway = (kDroppedBits >> 1) + 1;
    if ((window & kDroppedBits) == kHalfway &&
        (leftBelow != 0 || (top > 2 && anyBitBelow(top - 2))))
        window |= 1;
    // The window's lowest bit is worth 2^(64 top - leadingZeros - 64) units of 2^-1074.
    const int exponent = static_cast<int>(kWordBits * (top - 1)) - leadingZeros - 1074;
    return std::ldexp(static_cast<double>(window), exponent);
}

bool ExactSum::anyBitBelow(std::size_t word) const {
    return std::any_of(words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(word),
                       [](std::uint64_t bits) { return bits != 0; });
}

} // namespace ostrel
