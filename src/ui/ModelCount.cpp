// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ModelCount.h"

#include "messages/Messages.h"
#include "text/NumericValue.h"

#include <cmath>

namespace ostrel {

std::variant<std::size_t, std::string> ModelCount::check(std::string_view text) {
    if (text.empty())
        return messages::kNoCount.text();
    const double value = numericValue(text);
    if (value < static_cast<double>(kFewest) || value > static_cast<double>(kMost))
        return messages::kBadCount.text();
    return static_cast<std::size_t>(std::trunc(value));
}

} // namespace ostrel
