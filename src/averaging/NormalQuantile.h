// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ostrel {

// Quantiles of the standard normal distribution by Wichura's algorithm AS 241 (Applied
// Statistics 37, 1988, 477-484), whose rational approximations are good to about 16 digits: in
// double arithmetic the result lies within a few units in the last place (3 at most in the
// tests, against quantiles worked out to 30 digits).
class NormalQuantile {
public:
    // x with P(Z <= x) = p, for 0 < p < 1 (std::invalid_argument otherwise).
    static double lowerTail(double p);
    // z with P(-z <= Z <= z) = level, for 0 < level < 1 (std::invalid_argument otherwise): the
    // multiple of a standard error that a two-sided interval at this level reaches on each side.
    // Worked out from level / 2 or from (1 - level) / 2, both exact, rather than from
    // (1 + level) / 2, which would round.
    static double twoSided(double level);
};

} // namespace ostrel
