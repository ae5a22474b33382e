// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace ostrel {

// The report's number forms. Each rounds to its number of decimals (ties away from zero), drops
// trailing zeros down to one decimal, writes the whole integer part and always uses ".".
class NumberMask {
public:
    // The four forms, for code that picks one per column.
    enum class Form { Aic, Difference, Weight, EvidenceRatio };

    static std::string aic(double value);           // "+########0.0###"
    static std::string difference(double value);    // "#######0.0###"
    static std::string weight(double value);        // "0.0###", "<.0001" below 0.0001
    static std::string evidenceRatio(double value); // "#####0.0#", ">99999" above 99999
    static std::string write(double value, Form form);

    // A figure of a table set to one number of decimals, as journals print them: `digits`
    // decimals for the criterion, differences and ratios, one more for weights, trailing zeros
    // kept and no "+". A weight below the smallest that shows is "<0.001" (for digits 2), an
    // evidence ratio above 99999 is ">99999".
    static std::string even(double value, Form form, int digits);
    // The value rounded to `decimals` (ties away from zero) with every decimal kept; no sign on
    // a value that rounds to zero.
    static std::string fixed(double value, int decimals);

    // The value rounded to `decimals`, trailing zeros dropped but one decimal kept; a leading
    // "+" on values of zero or more when `alwaysSign` is set.
    static std::string format(double value, int decimals, bool alwaysSign);
};

} // namespace ostrel
