// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/NumericValue.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

namespace ostrel {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits as one whole number, as they are passed; right only while there are at most
// kMostDigits of them.
struct Digits {
    static constexpr std::size_t kMostDigits = 15;
    std::uint64_t whole = 0;
    std::size_t count = 0;
};

std::size_t takeDigits(std::string_view text, std::size_t pos, Digits& digits) {
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        digits.whole = digits.whole * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        ++digits.count;
    }
    return pos;
}

// A mantissa of at most 15 digits and no exponent is a whole number below 2^53, exact in a
// double, over a power of ten no larger than 10^15, exact too: the one division, rounded as
// every division is, gives the nearest double, as the general converter would, in a fraction of
// its time (Clinger's fast path). Most AIC values are written so.
std::optional<double> shortDecimal(const Digits& digits, std::size_t fractionDigits) {
    constexpr double kPowersOfTen[Digits::kMostDigits + 1] = {
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (digits.count > Digits::kMostDigits)
        return std::nullopt;
    return static_cast<double>(digits.whole) / kPowersOfTen[fractionDigits];
}

// The decimal exponent of the leading significant digit, used only to tell an overflow from an
// underflow when the converter reports the value out of range.
bool isOverflow(std::string_view mantissa, std::string_view exponent) {
    long long magnitude = 0;
    const std::size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    if (firstNonZero != std::string_view::npos) {
        magnitude = static_cast<long long>(whole.size() - firstNonZero);
    } else if (point != std::string_view::npos) {
        const std::string_view fraction = mantissa.substr(point + 1);
        const std::size_t lead = fraction.find_first_not_of('0');
        if (lead == std::string_view::npos)
            return false;
        magnitude = -static_cast<long long>(lead);
    }
    long long exp = 0;
    bool negative = false;
    for (char c : exponent) {
        if (c == '-')
            negative = true;
        else if (isDigit(c) && exp < 1'000'000'000)
            exp = exp * 10 + (c - '0');
    }
    return magnitude + (negative ? -exp : exp) > 0;
}

// Reads the number at the start of `text`; `end` is set just past its last character.
NumberScan scanPrefix(std::string_view text, std::size_t& end) {
    end = 0;
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        return {};
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t start = pos;
    Digits digits;
    end = takeDigits(text, pos, digits);
    bool hasDigits = end > start;
    std::size_t fractionDigits = 0;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = takeDigits(text, end + 1, digits);
        fractionDigits = fractionEnd - (end + 1);
        hasDigits = hasDigits || fractionDigits > 0;
        end = fractionEnd;
    }
    if (!hasDigits)
        return {};
    const std::size_t mantissaEnd = end;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t expPos = end + 1;
        if (expPos < text.size() && (text[expPos] == '+' || text[expPos] == '-'))
            ++expPos;
        Digits exponent;
        const std::size_t expEnd = takeDigits(text, expPos, exponent);
        if (expEnd > expPos)
            end = expEnd;
    }

    if (end == mantissaEnd) {
        if (const std::optional<double> value = shortDecimal(digits, fractionDigits))
            return {NumberScan::Kind::Number, negative ? -*value : *value};
    }
    const std::string_view number = text.substr(start, end - start);
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                           std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        const std::string_view mantissa = text.substr(start, mantissaEnd - start);
        const std::string_view exponent = text.substr(mantissaEnd, end - mantissaEnd);
        if (isOverflow(mantissa, exponent)) {
            const double inf = std::numeric_limits<double>::infinity();
            return {NumberScan::Kind::OutOfRange, negative ? -inf : inf};
        }
        value = 0.0; // too small to represent: the nearest double is zero
    } else if (ec != std::errc() || ptr != number.data() + number.size()) {
        return {};
    }
    return {NumberScan::Kind::Number, negative ? -value : value};
}

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

// Digits parted into thousands by `mark`: one to three digits, then groups of exactly three.
bool groupsOfThousands(std::string_view digits, char mark) {
    const std::size_t first = digits.find(mark);
    if (first == 0 || first > 3 || !allDigits(digits.substr(0, first)))
        return false;
    for (std::size_t pos = first; pos != std::string_view::npos; pos = digits.find(mark, pos + 1)) {
        const std::string_view group = digits.substr(pos + 1, 3);
        if (group.size() != 3 || !allDigits(group) ||
            (pos + 4 < digits.size() && digits[pos + 4] != mark))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> pointForm(std::string_view text) {
    text = text.substr(0, text.find_last_not_of(" \r") + 1);
    text = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    const auto commas = std::count(text.begin(), text.end(), ',');
    const auto points = std::count(text.begin(), text.end(), '.');
    if (commas == 0)
        return std::nullopt;
    // The last mark written is the decimal one when it is written once; the other one parts
    // thousands. Commas alone part thousands when there are several.
    const std::size_t lastMark = text.find_last_of(",.");
    char decimal = text[lastMark];
    char thousands = decimal == ',' ? '.' : ',';
    if (points == 0 && commas > 1) {
        decimal = '\0';
        thousands = ',';
    } else if (std::count(text.begin(), text.end(), decimal) != 1) {
        return std::nullopt;
    }
    const std::size_t signEnd = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    const std::size_t wholeEnd =
        std::min(decimal != '\0' ? lastMark : text.find_first_of("eE"), text.size());
    const std::string_view whole = text.substr(signEnd, wholeEnd - signEnd);
    const bool grouped = whole.find(thousands) != std::string_view::npos;
    if (grouped && !groupsOfThousands(whole, thousands))
        return std::nullopt;
    // A lone comma before exactly three digits may part thousands as well as decimals.
    if (!grouped && points == 0 && text.size() - lastMark == 4 &&
        allDigits(text.substr(lastMark + 1)))
        return std::nullopt;
    std::string number(text.substr(0, signEnd));
    std::remove_copy(whole.begin(), whole.end(), std::back_inserter(number), thousands);
    if (decimal != '\0')
        number += '.';
    number += text.substr(decimal != '\0' ? wholeEnd + 1 : wholeEnd);
    if (scanWholeNumber(number).kind != NumberScan::Kind::Number)
        return std::nullopt;
    return number;
}

NumberScan scanNumber(std::string_view text) {
    std::size_t end = 0;
    return scanPrefix(text, end);
}

NumberScan scanWholeNumber(std::string_view text) {
    const std::size_t lastKept = text.find_last_not_of(" \r");
    const std::string_view kept = text.substr(0, lastKept + 1); // npos + 1 leaves nothing
    std::size_t end = 0;
    const NumberScan scan = scanPrefix(kept, end);
    if (end != kept.size())
        return {};
    return scan;
}

double numericValue(std::string_view text) {
    return scanNumber(text).value;
}

} // namespace ostrel
