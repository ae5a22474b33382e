// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace ostrel {

// The shortest text that reads back as the same double, exactly as std::to_chars(first, last,
// value) writes it: fixed or scientific notation, whichever is shorter, fixed on a tie.
class ShortestNumber {
public:
    // The room `write` needs at `first`. The text is never longer than 24 bytes, but digits are
    // stored a word at a time and may touch the bytes after it.
    static constexpr int kMostBytes = 40;

    // Writes `value` at `first`, which has room for kMostBytes, and returns the end.
    static char* write(char* first, double value);

    // The same by std::to_chars alone, for checking the faster way above against.
    static char* writeByLibrary(char* first, double value);

    // The decimal digits of a whole number, as std::to_chars writes them, at `first`, which has
    // room for kMostBytes; returns the end.
    static char* writeWhole(char* first, std::uint64_t value);
};

} // namespace ostrel
