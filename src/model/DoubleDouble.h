// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

namespace ostrel {

// A number carried as the unevaluated sum of two doubles, high + low, with the low part within
// half a unit in the last place of the high one: about 106 bits, enough that a criterion's value
// keeps the low digits of its penalty beside an AIC of any size. The sums and products of two
// doubles are exact (Knuth's two-sum, a product with its error from fma); a quotient keeps its
// exact remainder. The high part is the double nearest the whole.
class DoubleDouble {
public:
    constexpr DoubleDouble() = default;
    constexpr explicit DoubleDouble(double value) : high_(value) {}

    // a + b, exactly.
    static DoubleDouble sum(double a, double b) {
        const double s = a + b;
        const double bPart = s - a;
        return {s, (a - (s - bPart)) + (b - bPart)};
    }

    // a * b, exactly (barring overflow and underflow).
    static DoubleDouble product(double a, double b) {
        const double p = a * b;
        return {p, std::fma(a, b, -p)};
    }

    DoubleDouble operator+(DoubleDouble other) const {
        const DoubleDouble highs = sum(high_, other.high_);
        return sum(highs.high_, highs.low_ + (low_ + other.low_));
    }

    // This number over `divisor`: the quotient of the high part, then what its exact remainder
    // and the low part add.
    DoubleDouble dividedBy(double divisor) const {
        const double quotient = high_ / divisor;
        const double remainder = std::fma(-quotient, divisor, high_) + low_;
        return sum(quotient, remainder / divisor);
    }

    constexpr double high() const { return high_; }
    constexpr double low() const { return low_; }

    // Orders as the exact sums do.
    friend constexpr bool operator<(DoubleDouble a, DoubleDouble b) {
        return a.high_ < b.high_ || (a.high_ == b.high_ && a.low_ < b.low_);
    }
    friend constexpr bool operator==(DoubleDouble, DoubleDouble) = default;

private:
    constexpr DoubleDouble(double high, double low) : high_(high), low_(low) {}

    double high_ = 0.0;
    double low_ = 0.0;
};

} // namespace ostrel
