// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelCount.h"

#include "NumericValue.h"

#include <cmath>

namespace ostrel {

std::variant<std::size_t, std::string> ModelCount::check(std::string_view text) {
    if (text.empty())
        return std::string(kNoCountMessage);
    const double value = numericValue(text);
    // The bounds are checked on the value before it is truncated: 1.5 and 99.5 are refused, while
    // 2.7 passes and is cut toward zero to 2 below.
    if (value < static_cast<double>(kFewest) || value > static_cast<double>(kMost))
        return std::string(kBadCountMessage);
    return static_cast<std::size_t>(std::trunc(value));
}

} // namespace ostrel
