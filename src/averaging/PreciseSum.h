// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DoubleDouble.h"

namespace ostrel {

// A sum carried in double-double arithmetic: each term, or each product of two doubles, is added
// exactly, and only the sum's own roundings (near 2^-106 of it) remain. A million weights, or
// weighted estimates, summed so lose nothing that a double can show, where a plain sum drifts by
// a rounding a term.
class PreciseSum {
public:
    void add(double term) { total_ = total_ + DoubleDouble(term); }
    void addProduct(double a, double b) { total_ = total_ + DoubleDouble::product(a, b); }

    DoubleDouble value() const { return total_; }

    // numerator / denominator as the double nearest it: the quotient of the high parts, then the
    // quotient of what is left over, so that the low parts count too.
    static double quotient(DoubleDouble numerator, DoubleDouble denominator) {
        const double first = numerator.high() / denominator.high();
        const DoubleDouble left = numerator + DoubleDouble::product(-first, denominator.high()) +
                                  DoubleDouble(-first * denominator.low());
        return first + left.high() / denominator.high();
    }

private:
    DoubleDouble total_;
};

} // namespace ostrel
