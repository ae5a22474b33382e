// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShortestNumber.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ostrel {
namespace {

// AIC values are mostly written with a few decimals, and reading them back in shortest form
// through the library's general algorithm costs several times what a plain integer does.
// A value of at most 4 decimals between 1 and 10^11 is found with one division: the nearest
// number of ten-thousandths k, below 2^53 and so exact, reads back as the value exactly when
// k / 10^4, correctly rounded, is the value. Such a 4-decimal number is then the only one that
// reads back as the value (their spacing, 10^-4, is far wider than a double's there), so every
// shorter decimal that reads back is k without some of its trailing zeros: the shortest form is
// k with its trailing zeros dropped.
constexpr double kScale = 10000.0;
constexpr int kScaleDigits = 4;
constexpr double kSmallest = 1.0;
constexpr double kLargest = 1e11;
constexpr double kFarFromWhole = 0.1;

// `digits` is the significant digits, `exponent` the power of ten of the first one.
char* writeScientific(char* out, const char* digits, int count, int exponent) {
    *out++ = digits[0];
    if (count > 1) {
        *out++ = '.';
        std::memcpy(out, digits + 1, static_cast<std::size_t>(count - 1));
        out += count - 1;
    }
    *out++ = 'e';
    *out++ = '+';
    if (exponent < 10)
        *out++ = '0';
    return std::to_chars(out, out + 4, exponent).ptr;
}

} // namespace

char* ShortestNumber::writeByLibrary(char* first, double value) {
    return std::to_chars(first, first + kMostBytes, value).ptr;
}

char* ShortestNumber::write(char* first, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= kSmallest && magnitude < kLargest))
        return writeByLibrary(first, value);
    // Within 10^11 a double's spacing is below 1.6e-5, so a number of ten-thousandths that reads
    // back lies within 0.08 of the scaled value: anything farther needs no division to refuse.
    const double product = magnitude * kScale;
    // Rounded by a conversion to an integer, which costs no library call; it gives the number
    // of ten-thousandths within 0.08 whenever there is one, and the checks below refuse any
    // other.
    const auto scaled = static_cast<double>(static_cast<std::int64_t>(product + 0.5));
    if (std::fabs(product - scaled) > kFarFromWhole || scaled / kScale != magnitude)
        return writeByLibrary(first, value);

    auto tenThousandths = static_cast<std::uint64_t>(scaled);
    int decimals = kScaleDigits;
    while (decimals > 0 && tenThousandths % 10 == 0) {
        tenThousandths /= 10;
        --decimals;
    }
    char digits[24];
    const int length = static_cast<int>(
        std::to_chars(digits, digits + sizeof digits, tenThousandths).ptr - digits);
    const int integerDigits = length - decimals;
    int significant = length;
    while (significant > 1 && digits[significant - 1] == '0')
        --significant;
    const int exponent = integerDigits - 1;

    const int fixedLength = decimals > 0 ? length + 1 : length;
    const int scientificLength = significant + (significant > 1 ? 1 : 0) + 2 + 2;
    char* out = first;
    if (value < 0)
        *out++ = '-';
    if (fixedLength > scientificLength)
        return writeScientific(out, digits, significant, exponent);
    std::memcpy(out, digits, static_cast<std::size_t>(integerDigits));
    out += integerDigits;
    if (decimals > 0) {
        *out++ = '.';
        std::memcpy(out, digits + integerDigits, static_cast<std::size_t>(decimals));
        out += decimals;
    }
    return out;
}

} // namespace ostrel
