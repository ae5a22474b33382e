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

    // The last `count` code points of valid UTF-8 text, never splitting a character.
    static std::string_view trailing(std::string_view text, std::size_t count);

    // The code point at byte `pos` of `bytes` and the bytes it takes; a byte that does not
    // start a well-formed sequence is U+FFFD, one byte long.
    struct CodePoint {
        char32_t value;
        std::size_t bytes;
    };
    static CodePoint codePointAt(std::string_view bytes, std::size_t pos);

    // The longest start of valid UTF-8 text of at most `bytes` bytes, never splitting a
    // character.
    static std::string_view leadingBytes(std::string_view text, std::size_t bytes);

    // Any bytes made fit to quote in a message: whatever could act on a terminal or reorder or
    // break the line on screen (control characters, direction marks, line separators) and every
    // invalid byte becomes U+FFFD, and text beyond `count` characters is cut with an ellipsis.
    static std::string quotable(std::string_view bytes, std::size_t count);

    // Any bytes with what would reorder or break the line they are shown on (direction marks
    // and controls, line and paragraph separators) and every invalid byte as U+FFFD, and
    // nothing cut: a name as the chart shows it, whose markup deals with control characters.
    static std::string withoutReordering(std::string_view bytes);

    // Whether any character of `bytes` is of a script written right to left (Hebrew, Arabic,
    // Syriac, Thaana, NKo and the others of their blocks), which would take the neutral
    // characters and numbers after it into its run.
    static bool holdsRightToLeftScript(std::string_view bytes);

    // Any bytes made fit to show whole, as a name in the report: what quotable() replaces but
    // the tab becomes U+FFFD (so a name can neither act on a terminal nor reorder or break its
    // row), and nothing is cut.
    static std::string withoutControls(std::string_view bytes);
};

} // namespace ostrel
