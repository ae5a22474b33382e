// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShortestNumber.h"

#include "ShortestDecimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ostrel {
namespace {

// AIC values are mostly written with a few decimals, and finding their shortest form by the
// general method below costs several times what a plain integer does.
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

// `whole`, a point and the four decimals of `fraction` (not 0) without their trailing zeros.
// With a whole part of 1 or more this is never longer than scientific notation. The digits go
// straight to their places: copies of a varying length would cost a library call each.
char* writeWithDecimals(char* out, std::uint64_t whole, std::uint32_t fraction) {
    out = ShortestNumber::writeWhole(out, whole);
    *out++ = '.';
    out[0] = static_cast<char>('0' + fraction / 1000);
    out[1] = static_cast<char>('0' + fraction / 100 % 10);
    out[2] = static_cast<char>('0' + fraction / 10 % 10);
    out[3] = static_cast<char>('0' + fraction % 10);
    const int trailingZeros = fraction % 1000 == 0  ? 3
                              : fraction % 100 == 0 ? 2
                              : fraction % 10 == 0  ? 1
                                                    : 0;
    return out + kScaleDigits - trailingZeros;
}

// Any other value: the digits from ShortestDecimal, written a word at a time. The digits go into
// 64- and 128-bit words, first digit in the lowest byte, and each word is stored whole where it
// belongs, later stores overwriting the spare bytes of earlier ones: no copy of a varying size,
// which costs a library call, and no text read back from memory right after narrower stores
// wrote it, which stalls.
//
// The digit words need a 128-bit integer type, which GCC and Clang have; built without one (with
// MSVC, say), the library writes these values instead, to the same text.
#if defined(__SIZEOF_INT128__)
static_assert(std::endian::native == std::endian::little, "digit words are stored lowest first");
__extension__ using Uint128 = unsigned __int128;

constexpr std::uint64_t kEightDigits = 100'000'000;
constexpr int kMostSignificantDigits = 17;
// The digits of a whole number below 10^22, the largest fixed notation is ever the shorter for.
constexpr int kMostWholeDigits = 22;

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

int decimalLength(std::uint64_t value) {
    // log10(2) is about 1233 / 4096: the guess is the length or one less.
    const int guess = (std::bit_width(value | 1) * 1233) >> 12;
    return guess + (value >= kPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// The eight digits of `value` (below 10^8, leading zeros kept) as ASCII in one word: each step
// splits every lane of the word into two lanes at once, by multiplications that stay in their
// lanes.
std::uint64_t eightDigits(std::uint64_t value) {
    const std::uint64_t high = value / 10'000;
    std::uint64_t lanes = high | ((value - high * 10'000) << 32);
    const std::uint64_t hundreds = ((lanes * 10486) >> 20) & 0x0000'007F'0000'007F;
    lanes = hundreds | ((lanes - hundreds * 100) << 16);
    const std::uint64_t tens = ((lanes * 103) >> 10) & 0x000F'000F'000F'000F;
    lanes = tens | ((lanes - tens * 10) << 8);
    return lanes + 0x3030'3030'3030'3030;
}

// The first digit of a number of `length` digits, and the others (at most 16) in one word.
struct Digits {
    char first;
    Uint128 rest;
};

Digits digitsOf(std::uint64_t value, int length) {
    const std::uint64_t upper = value / kEightDigits;
    const std::uint64_t last = eightDigits(value - upper * kEightDigits);
    if (length == kMostSignificantDigits) {
        const std::uint64_t top = upper / kEightDigits;
        return {static_cast<char>('0' + top),
                eightDigits(upper - top * kEightDigits) | (Uint128{last} << 64)};
    }
    // The digits from the lowest byte on, the leading zeros of their eight-digit words shifted
    // out.
    const Uint128 all = length > 8 ? (Uint128{last} << (8 * (length - 8))) |
                                         (eightDigits(upper) >> (8 * (16 - length)))
                                   : Uint128{last >> (8 * (8 - length))};
    return {static_cast<char>(all), all >> 8};
}

void store(char* out, Uint128 bytes) {
    std::memcpy(out, &bytes, sizeof bytes);
}

char* writeExponent(char* out, int exponent) {
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    auto magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    if (magnitude >= 100) {
        *out++ = static_cast<char>('0' + magnitude / 100);
        magnitude %= 100;
    }
    out[0] = static_cast<char>('0' + magnitude / 10);
    out[1] = static_cast<char>('0' + magnitude % 10);
    return out + 2;
}

// A double that is a whole number below 10^22, every digit of its exact value: its significand
// moved to the place its exponent says, which 128 bits hold.
char* writeWholeValue(char* first, double value) {
    constexpr std::uint64_t kSixteenDigits = 10'000'000'000'000'000;
    constexpr int kFractionBits = 52;
    const auto bits = std::bit_cast<std::uint64_t>(std::fabs(value));
    const std::uint64_t significand =
        (bits & ((std::uint64_t{1} << kFractionBits) - 1)) | (std::uint64_t{1} << kFractionBits);
    const int shift = static_cast<int>(bits >> kFractionBits) - 1023 - kFractionBits;
    const Uint128 whole =
        shift >= 0 ? Uint128{significand} << shift : Uint128{significand >> -shift};
    char* out = first;
    if (value < 0)
        *out++ = '-';
    const auto high = static_cast<std::uint64_t>(whole / kSixteenDigits);
    const auto low = static_cast<std::uint64_t>(whole % kSixteenDigits);
    if (high == 0)
        return std::to_chars(out, out + kMostWholeDigits, low).ptr;
    out = std::to_chars(out, out + kMostWholeDigits, high).ptr;
    store(out, eightDigits(low / kEightDigits) | (Uint128{eightDigits(low % kEightDigits)} << 64));
    return out + 16;
}

char* writeAnyValue(char* first, double value) {
    if (!std::isfinite(value) || value == 0)
        return ShortestNumber::writeByLibrary(first, value);
    const ShortestDecimal decimal = ShortestDecimal::of(std::fabs(value));
    const int length = decimalLength(decimal.digits());
    // Digits before the point in fixed notation; zero or less for "0.0…".
    const int integerDigits = length + decimal.exponent();
    const int exponent = integerDigits - 1;
    const int fixedLength = decimal.exponent() >= 0 ? integerDigits
                            : integerDigits > 0     ? length + 1
                                                    : 2 - integerDigits + length;
    const int exponentDigits = exponent <= -100 || exponent >= 100 ? 3 : 2;
    const int scientificLength = length + (length > 1 ? 1 : 0) + 2 + exponentDigits;
    const bool fixed = fixedLength <= scientificLength;
    // A whole number in fixed notation is written with every digit of the double's exact value,
    // as the library writes it, which may be more digits than the shortest form has.
    if (fixed && decimal.exponent() >= 0)
        return writeWholeValue(first, value);

    const Digits digits = digitsOf(decimal.digits(), length);
    char* out = first;
    if (value < 0)
        *out++ = '-';
    if (!fixed) {
        out[0] = digits.first;
        out[1] = '.';
        store(out + 2, digits.rest);
        return writeExponent(out + (length > 1 ? length + 1 : 1), exponent);
    }
    if (integerDigits > 0) {
        store(out, static_cast<Uint128>(digits.first) | (digits.rest << 8));
        out[integerDigits] = '.';
        store(out + integerDigits + 1, digits.rest >> (8 * (integerDigits - 1)));
        return out + length + 1;
    }
    // At most three zeros follow the point before scientific notation is the shorter.
    const int zeros = -integerDigits;
    std::memcpy(out, "0.000", 5);
    out[2 + zeros] = digits.first;
    store(out + 3 + zeros, digits.rest);
    return out + 2 + zeros + length;
}

char* writeWholeNumber(char* first, std::uint64_t value) {
    const int length = std::max(decimalLength(value), 1);
    if (length > kMostSignificantDigits)
        return std::to_chars(first, first + ShortestNumber::kMostBytes, value).ptr;
    const Digits digits = digitsOf(value, length);
    first[0] = digits.first;
    store(first + 1, digits.rest);
    return first + length;
}

#else

char* writeAnyValue(char* first, double value) {
    return ShortestNumber::writeByLibrary(first, value);
}

char* writeWholeNumber(char* first, std::uint64_t value) {
    return std::to_chars(first, first + ShortestNumber::kMostBytes, value).ptr;
}

#endif

} // namespace

char* ShortestNumber::writeWhole(char* first, std::uint64_t value) {
    return writeWholeNumber(first, value);
}

char* ShortestNumber::writeByLibrary(char* first, double value) {
    return std::to_chars(first, first + kMostBytes, value).ptr;
}

char* ShortestNumber::write(char* first, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= kSmallest && magnitude < kLargest))
        return writeAnyValue(first, value);
    // Within 10^11 a double's spacing is below 1.6e-5, so a number of ten-thousandths that reads
    // back lies within 0.08 of the scaled value: anything farther needs no division to refuse.
    const double product = magnitude * kScale;
    // Rounded by a conversion to an integer, which costs no library call; it gives the number
    // of ten-thousandths within 0.08 whenever there is one, and the checks below refuse any
    // other.
    const auto scaled = static_cast<double>(static_cast<std::int64_t>(product + 0.5));
    if (std::fabs(product - scaled) > kFarFromWhole || scaled / kScale != magnitude)
        return writeAnyValue(first, value);

    const auto tenThousandths = static_cast<std::uint64_t>(scaled);
    const std::uint64_t whole = tenThousandths / 10'000;
    const auto fraction = static_cast<std::uint32_t>(tenThousandths - whole * 10'000);
    // A whole number may take scientific notation or need its exact digits: the general way.
    if (fraction == 0)
        return writeAnyValue(first, value);
    char* out = first;
    if (value < 0)
        *out++ = '-';
    return writeWithDecimals(out, whole, fraction);
}

} // namespace ostrel
