// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel {

// Character counts and cuts of UTF-8 text, by code point rather than by byte.
class Utf8Text {
public:
    // Valid UTF-8 for any bytes: every byte that does not start or continue a well-formed
    // sequence becomes U+FFFD.
    static std::string repaired(std::string_view bytes);

    static bool isAscii(std::string_view bytes);

    // Number of code points; `text` must be valid UTF-8.
    static std::size_t length(std::string_view text);

    // The first `count` code points of valid UTF-8 text, never splitting a character.
    static std::string_view leading(std::string_view text, std::size_t count);
};

} // namespace ostrel
