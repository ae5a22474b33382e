// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// The number at the start of `text`, 0 when the text does not begin with one.
double numericValue(std::string_view text);

} // namespace ostrel
