// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/NumberMask.h"

#include "model/DoubleDouble.h"
#include "text/NumericValue.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>

namespace ostrel {
namespace {

// True when the exact binary value lies exactly halfway between two `decimals`-place
// decimals, the one case where to_chars' ties-to-even differs from the mask's away-from-zero.
// A double m * 2^-k with m odd has exactly k decimal places, the last a 5.
bool isDecimalTie(double value, int decimals) {
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    if (fraction == 0.0)
        return false;
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int places = 53 - exponent - std::countr_zero(mantissa);
    return places == decimals + 1;
}

// Adds one unit in the last place to a string of digits and "." (the sign stays outside).
void incrementLastDigit(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '.')
            continue;
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The exact decimal rounding of `magnitude`, from to_chars with a correction for exact ties.
std::string roundedDigitsSlow(double magnitude, int decimals) {
    // Finite doubles need at most 309 integer digits.
    std::array<char, 400> buffer{};
    if (!isDecimalTie(magnitude, decimals)) {
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::fixed, decimals);
        return std::string(buffer.data(), result.ptr);
    }
    // A tie is exact with one more place: drop its final 5 and round up.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, decimals + 1);
    std::string digits(buffer.data(), result.ptr - 1);
    if (digits.back() == '.')
        digits.pop_back();
    incrementLastDigit(digits);
    return digits;
}

// The same rounding for the usual magnitudes without asking the library for digits (what that
// saves is in docs/PERFORMANCE.md): the product p of the value and 10^decimals, plus its exact
// error e, is the scaled value exactly. Below 2^52 the fraction of p is exact and a
// multiple of p's unit in the last place, so comparing it with one half, and looking at e only
// on an exact half, rounds correctly with ties away from zero.
std::optional<std::uint64_t> roundedScaled(double magnitude, int decimals) {
    constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    if (decimals >= static_cast<int>(std::size(kPowersOfTen)))
        return std::nullopt;
    const double scale = kPowersOfTen[decimals];
    const DoubleDouble exact = DoubleDouble::product(magnitude, scale);
    const double product = exact.high();
    if (!(product < 0x1p52))
        return std::nullopt;
    const double error = exact.low();
    const double whole = std::floor(product);
    const double fraction = product - whole;
    const bool roundUp = fraction > 0.5 || (fraction == 0.5 && error >= 0.0);
    return static_cast<std::uint64_t>(whole) + (roundUp ? 1 : 0);
}

std::string scaledDigits(std::uint64_t scaled, int decimals) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), scaled);
    std::string digits(buffer.data(), result.ptr);
    const auto places = static_cast<std::size_t>(decimals);
    if (digits.size() <= places)
        digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, 1, '.');
    return digits;
}

std::string roundedDigits(double magnitude, int decimals) {
    if (const std::optional<std::uint64_t> scaled = roundedScaled(magnitude, decimals))
        return scaledDigits(*scaled, decimals);
    return roundedDigitsSlow(magnitude, decimals);
}

void dropTrailingZeros(std::string& digits) {
    const std::size_t point = digits.find('.');
    if (point == std::string::npos) {
        digits += ".0";
        return;
    }
    std::size_t last = digits.find_last_not_of('0');
    if (last == point)
        ++last;
    digits.erase(last + 1);
}

} // namespace

std::string NumberMask::format(double value, int decimals, bool alwaysSign) {
    std::string digits = roundedDigits(std::fabs(value), decimals);
    dropTrailingZeros(digits);
    if (value < 0.0)
        return "-" + digits;
    return alwaysSign ? "+" + digits : digits;
}

std::string NumberMask::aic(double value) {
    return format(value, 4, true);
}

std::string NumberMask::difference(double value) {
    return format(value, 4, false);
}

std::string NumberMask::weight(double value) {
    std::string text = format(value, 4, false);
    // Weights are never negative, so only "0.0" reads below 0.0001.
    return text == "0.0" ? "<.0001" : text;
}

std::string NumberMask::evidenceRatio(double value) {
    // Above 100000 (infinity included) the rounded value is certainly above 99999.
    if (!(value <= 100000.0))
        return ">99999";
    std::string text = format(value, 2, false);
    return value > 99999.0 && numericValue(text) > 99999.0 ? ">99999" : text;
}

std::string NumberMask::fixed(double value, int decimals) {
    std::string digits = roundedDigits(std::fabs(value), decimals);
    if (digits.back() == '.')
        digits.pop_back();
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return value < 0.0 && !zero ? "-" + digits : digits;
}

std::string NumberMask::even(double value, Form form, int digits) {
    switch (form) {
    case Form::Aic:
    case Form::Difference:
        return fixed(value, digits);
    case Form::Weight: {
        // The smallest weight the decimals show, read from its decimal form so that a weight
        // equal to it is not called smaller.
        const std::string smallest = fixed(std::pow(10.0, -(digits + 1)), digits + 1);
        return value < numericValue(smallest) ? "<" + smallest : fixed(value, digits + 1);
    }
    case Form::EvidenceRatio:
        return value > 99999.0 ? ">99999" : fixed(value, digits);
    }
    return {};
}

std::string NumberMask::write(double value, Form form) {
    switch (form) {
    case Form::Aic:
        return aic(value);
    case Form::Difference:
        return difference(value);
    case Form::Weight:
        return weight(value);
    case Form::EvidenceRatio:
        return evidenceRatio(value);
    }
    return {};
}

} // namespace ostrel
