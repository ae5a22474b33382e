// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// What the start of a text holds when read as a decimal number.
struct NumberScan {
    enum class Kind { NoNumber, Number, OutOfRange };
    Kind kind = Kind::NoNumber;
    double value = 0.0; // 0 for NoNumber, +-infinity for OutOfRange
};

// Reads the number written at the start of `text`: blanks, an optional sign, digits with an
// optional "." and an optional exponent ("2.04e2"). "inf", "nan" and hex forms are not numbers.
NumberScan scanNumber(std::string_view text);

// Reads `text` as one decimal number and nothing else. Blanks before and after the number, and
// carriage returns at its end, are set aside; any other character left over makes it NoNumber,
// so "202abc", "1 204.5" and "0x10" are no numbers rather than 202, 1 and 0.
NumberScan scanWholeNumber(std::string_view text);

// A number written with a decimal comma or with thousands separators ("204,5", "1,204.5",
// "1.204,5", "1,204,567") rewritten with a point and no separator, so that scanWholeNumber reads
// it; none when the text is no such number or could mean either ("1,204" is 1.204 or 1204).
std::optional<std::string> pointForm(std::string_view text);

// The number at the start of `text`, 0 when the text does not begin with one.
double numericValue(std::string_view text);

} // namespace ostrel
