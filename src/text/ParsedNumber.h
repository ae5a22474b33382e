// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace ostrel {

// A number given as text on the command line, read whole and bounded.
class ParsedNumber {
public:
    // The number of type Number that `text` holds whole, when `accepted` takes it. "nan" fails
    // every comparison, so a bound written as one refuses it.
    template <typename Number, typename Accepted>
    static std::optional<Number> of(std::string_view text, Accepted accepted) {
        Number value{};
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (ec != std::errc() || ptr != end || !accepted(value))
            return std::nullopt;
        return value;
    }
};

} // namespace ostrel
