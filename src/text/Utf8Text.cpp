// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace ostrel {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence at `pos`, or 0 when the bytes there are not one
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t sequenceLength(std::string_view bytes, std::size_t pos) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (pos + length > bytes.size())
        return 0;
    if (at(1) < low || at(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(at(i)))
            return 0;
    }
    return length;
}

// The code point of a well-formed sequence.
char32_t decode(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1)
        return lead;
    char32_t value = lead & (0x7F >> sequence.size());
    for (std::size_t i = 1; i < sequence.size(); ++i)
        value = (value << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return value;
}

// C0, DEL and C1: characters a terminal may act on rather than show.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The line and paragraph separators and the marks, embeddings, overrides and isolates of
// direction: each breaks or reorders the text around it.
bool isReordering(char32_t c) {
    const bool lineBreak = c == 0x2028 || c == 0x2029;
    const bool direction = c == 0x061C || c == 0x200E || c == 0x200F ||
                           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    return lineBreak || direction;
}

bool isUnsafeToShow(char32_t c) {
    return isControl(c) || isReordering(c);
}

// Names may hold tabs, read from quoted fields, and a tab only moves the cursor.
bool isUnsafeInName(char32_t c) {
    return isUnsafeToShow(c) && c != '\t';
}

// The first `count` characters of `bytes` with every invalid byte and every character that
// `unsafe` picks shown as U+FFFD, and an ellipsis where text is cut.
template <typename Unsafe>
std::string shownAs(std::string_view bytes, std::size_t count, Unsafe unsafe) {
    std::string shown;
    std::size_t pos = 0;
    for (std::size_t seen = 0; pos < bytes.size(); ++seen) {
        if (seen == count) {
            shown.append(kEllipsis);
            break;
        }
        const std::size_t length = sequenceLength(bytes, pos);
        if (length == 0) {
            shown.append(kReplacement);
            ++pos;
            continue;
        }
        const std::string_view sequence = bytes.substr(pos, length);
        shown.append(unsafe(decode(sequence)) ? kReplacement : sequence);
        pos += length;
    }
    return shown;
}

// The blocks of the scripts written right to left: Hebrew to Arabic Extended-A, the Hebrew and
// Arabic presentation forms, and those of the supplementary planes (Cypriot to Old Turkic and
// beyond, Mende Kikakui to the Arabic mathematical letters).
struct Block {
    char32_t first;
    char32_t last;
};
constexpr std::array<Block, 5> kRightToLeftBlocks{
    {{0x0590, 0x08FF}, {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFC}, {0x10800, 0x10FFF}, {0x1E800, 0x1EFFF}}};

bool isRightToLeftScript(char32_t c) {
    return std::any_of(kRightToLeftBlocks.begin(), kRightToLeftBlocks.end(),
                       [c](const Block& block) { return c >= block.first && c <= block.last; });
}

} // namespace

std::string Utf8Text::repaired(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t length = sequenceLength(bytes, pos);
        if (length == 0) {
            text.append(kReplacement);
            ++pos;
        } else {
            text.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return text;
}

bool Utf8Text::isAscii(std::string_view bytes) {
    // Eight bytes at a time: every line read is checked, and most lines are longer than eight.
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::uint64_t high = 0;
    std::size_t pos = 0;
    for (; pos + sizeof high <= bytes.size(); pos += sizeof high) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + pos, sizeof word);
        high |= word;
    }
    for (; pos < bytes.size(); ++pos)
        high |= static_cast<unsigned char>(bytes[pos]);
    return (high & kHighBits) == 0;
}

std::size_t Utf8Text::length(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        if (!isContinuation(static_cast<unsigned char>(c)))
            ++count;
    }
    return count;
}

std::string_view Utf8Text::leading(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    std::size_t seen = 0;
    while (pos < text.size()) {
        if (!isContinuation(static_cast<unsigned char>(text[pos])) && seen++ == count)
            break;
        ++pos;
    }
    return text.substr(0, pos);
}

std::string_view Utf8Text::trailing(std::string_view text, std::size_t count) {
    std::size_t pos = text.size();
    for (std::size_t seen = 0; pos > 0 && seen < count;) {
        --pos;
        if (!isContinuation(static_cast<unsigned char>(text[pos])))
            ++seen;
    }
    return text.substr(pos);
}

Utf8Text::CodePoint Utf8Text::codePointAt(std::string_view bytes, std::size_t pos) {
    const std::size_t length = sequenceLength(bytes, pos);
    if (length == 0)
        return {0xFFFD, 1};
    return {decode(bytes.substr(pos, length)), length};
}

std::string_view Utf8Text::leadingBytes(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end])))
        --end;
    return text.substr(0, end);
}

std::string Utf8Text::quotable(std::string_view bytes, std::size_t count) {
    return shownAs(bytes, count, isUnsafeToShow);
}

std::string Utf8Text::withoutReordering(std::string_view bytes) {
    if (isAscii(bytes))
        return std::string(bytes);
    return shownAs(bytes, std::string_view::npos, isReordering);
}

bool Utf8Text::holdsRightToLeftScript(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const CodePoint point = codePointAt(bytes, pos);
        if (isRightToLeftScript(point.value))
            return true;
        pos += point.bytes;
    }
    return false;
}

std::string Utf8Text::withoutControls(std::string_view bytes) {
    // Most names are printable ASCII, which shows as it is: no character to decode.
    const auto printable = [](unsigned char c) { return c >= 0x20 && c < 0x7F; };
    if (std::all_of(bytes.begin(), bytes.end(), printable))
        return std::string(bytes);
    return shownAs(bytes, std::string_view::npos, isUnsafeInName);
}

} // namespace ostrel
