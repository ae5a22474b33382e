// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

namespace ostrel {

// A number carried as the unevaluated sum of two doubles, high + low, with the low part within
// half a unit in the last place of the high one: about 106 bits, enough that a criterion's value
// keeps the low digits of its penalty beside an AIC of any size. The sums and products of two
// doubles are exact (Knuth's two-sum, a product with its exact error); a quotient keeps its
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
        return {p, productError(a, b, p)};
    }

    DoubleDouble operator+(DoubleDouble other) const {
        const DoubleDouble highs = sum(high_, other.high_);
        return sum(highs.high_, highs.low_ + (low_ + other.low_));
    }

    // This number over `divisor`: the quotient of the high part, then what its exact remainder
    // and the low part add.
    DoubleDouble dividedBy(double divisor) const {
        const double quotient = high_ / divisor;
        const double taken = quotient * divisor;
        const double remainder = ((high_ - taken) - productError(quotient, divisor, taken)) + low_;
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

    // a * b - p for p the rounded product, exactly. A fused multiply-add gives it in one step,
    // but MinGW-w64's fma, in the Windows build, rounds twice and is wrong for about 8 in 100
    // products; there the factors are split into halves whose products are exact (Dekker).
    static double productError(double a, double b, double p) {
#if defined(__MINGW32__)
        const Halves x = halves(a);
        const Halves y = halves(b);
        return ((x.high * y.high - p) + x.high * y.low + x.low * y.high) + x.low * y.low;
#else
        return std::fma(a, b, -p);
#endif
    }

#if defined(__MINGW32__)
    // A double as the sum of two of at most 26 significant bits each (Veltkamp's split). A
    // factor too large for the splitter's product is split at a smaller scale: powers of two
    // scale exactly.
    struct Halves {
        double high;
        double low;
    };
    static Halves halves(double value) {
        constexpr double kLargestSplit = 0x1p995;
        constexpr int kRescale = 28;
        if (std::fabs(value) <= kLargestSplit || !std::isfinite(value))
            return split(value);
        const Halves scaled = split(std::ldexp(value, -kRescale));
        return {std::ldexp(scaled.high, kRescale), std::ldexp(scaled.low, kRescale)};
    }
    static Halves split(double value) {
        constexpr double kSplitter = 0x1p27 + 1.0;
        const double spread = kSplitter * value;
        const double high = spread - (spread - value);
        return {high, value - high};
    }
#endif

    double high_ = 0.0;
    double low_ = 0.0;
};

} // namespace ostrel
