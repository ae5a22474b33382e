// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumericValue.h"

#include <charconv>
#include <limits>

namespace ostrel {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return pos;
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

} // namespace

NumberScan scanNumber(std::string_view text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        return {};
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t start = pos;
    std::size_t end = skipDigits(text, pos);
    bool hasDigits = end > start;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = skipDigits(text, end + 1);
        hasDigits = hasDigits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!hasDigits)
        return {};
    const std::size_t mantissaEnd = end;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t expPos = end + 1;
        if (expPos < text.size() && (text[expPos] == '+' || text[expPos] == '-'))
            ++expPos;
        const std::size_t expEnd = skipDigits(text, expPos);
        if (expEnd > expPos)
            end = expEnd;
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

double numericValue(std::string_view text) {
    return scanNumber(text).value;
}

} // namespace ostrel
