// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

// Names for the cases of parameterised tests, so that a test reads
// `Values/WeightMaskTest.FourDecimalsOrBelowThreshold/0_00005` rather than a byte dump. A
// name holds only letters, digits and underscores, and must be unique within its suite.
namespace ostrel::test {

inline bool isLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A phrase as a name: each run of other characters becomes one underscore.
inline std::string phraseName(std::string_view phrase) {
    std::string name;
    for (const char c : phrase) {
        if (isLetterOrDigit(c))
            name += c;
        else if (name.empty() || name.back() != '_')
            name += '_';
    }
    return name.empty() ? "Empty" : name;
}

// Data text as a name, every character told apart: "-1.5" gives Minus1_5, "A1\t204" gives
// A1Tab204, a byte outside ASCII its hexadecimal value (xC3).
inline std::string textName(std::string_view text) {
    struct Spelling {
        char c;
        const char* word;
    };
    static constexpr Spelling kSpellings[] = {
        {'.', "_"},     {'-', "Minus"}, {'+', "Plus"},  {' ', "Blank"}, {'\t', "Tab"},
        {'<', "Below"}, {'>', "Above"}, {',', "Comma"}, {'\r', "CR"},   {'\n', "LF"}};
    std::string name;
    for (const char c : text) {
        const auto* spelt = std::find_if(std::begin(kSpellings), std::end(kSpellings),
                                         [c](const Spelling& s) { return s.c == c; });
        if (isLetterOrDigit(c)) {
            name += c;
        } else if (spelt != std::end(kSpellings)) {
            name += spelt->word;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
            name += hex;
        }
    }
    return name.empty() ? "Empty" : name;
}

// A number as a name, in its shortest exact form without exponent: 0.00005 gives 0_00005,
// -12.5 Minus12_5.
inline std::string numberName(double value) {
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return textName(std::string_view(buffer, static_cast<std::size_t>(end.ptr - buffer)));
}

// A name generator for cases that carry a `label` phrase.
inline constexpr auto byLabel = [](const auto& info) { return phraseName(info.param.label); };

// A name generator for INSTANTIATE_TEST_SUITE_P that names each case by `name(parameter)`.
template <typename Name> auto namedBy(Name name) {
    return [name](const auto& info) { return name(info.param); };
}

} // namespace ostrel::test
