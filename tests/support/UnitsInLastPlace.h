// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdlib>
#include <limits>

namespace ostrel::test {

// The size of one unit in the last place of `value`.
// Beyond the largest double, that of the largest.
inline double unitInLastPlace(double value) {
    const double magnitude = std::fmin(std::fabs(value), std::numeric_limits<double>::max());
    const double above = std::nextafter(magnitude, std::numeric_limits<double>::infinity());
    return std::isinf(above) ? magnitude - std::nextafter(magnitude, 0.0) : above - magnitude;
}

// The distance of `actual` from the double nearest `exact` (decimal text), in units in the last
// place of `scale`, or of that double itself when no scale is given: a figure that is the
// difference of two larger ones can only be asked to be as close as their last places allow. An
// exact 0 must be met exactly, and so must an infinity, the double nearest a figure beyond them.
inline double ulpsFrom(double actual, const char* exact, double scale = 0.0) {
    const double nearest = std::strtod(exact, nullptr);
    if (std::isinf(nearest))
        return actual == nearest ? 0.0 : std::numeric_limits<double>::infinity();
    const double reference = std::fmax(std::fabs(nearest), std::fabs(scale));
    if (reference == 0.0)
        return actual == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
    return std::fabs(actual - nearest) / unitInLastPlace(reference);
}

} // namespace ostrel::test
