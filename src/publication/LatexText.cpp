// SPDX-License-Identifier: GPL-3.0-or-later
#include "publication/LatexText.h"

#include "text/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace ostrel {
namespace {

struct Replacement {
    char32_t from;
    std::string_view to;
};

// In order of code point. LaTeX's special characters, and "<", ">" and "|", which the OT1
// encoding sets as other glyphs; "[" and "*" at the start of a row would be taken as arguments
// of the \\ or the rule before it, so they and "]" are braced. A tab is a blank. The tilde of a
// formula (y ~ x) is the relation, not the raised accent. Greek letters that have a symbol of
// their own in LaTeX's mathematics, the report's "\u2206" and some signs of formulas are set as
// mathematics, since the T1 fonts lack them.
constexpr std::array<Replacement, 59> kReplacements{{
    {U'\t', " "},
    {U'#', "\\#"},
    {U'$', "\\$"},
    {U'%', "\\%"},
    {U'&', "\\&"},
    {U'*', "{*}"},
    {U'<', "\\textless{}"},
    {U'>', "\\textgreater{}"},
    {U'[', "{[}"},
    {U'\\', "\\textbackslash{}"},
    {U']', "{]}"},
    {U'^', "\\textasciicircum{}"},
    {U'_', "\\_"},
    {U'{', "\\{"},
    {U'|', "\\textbar{}"},
    {U'}', "\\}"},
    {U'~', "$\\sim$"},
    {0x0393, "$\\Gamma$"},
    {0x0394, "$\\Delta$"},
    {0x0398, "$\\Theta$"},
    {0x039B, "$\\Lambda$"},
    {0x039E, "$\\Xi$"},
    {0x03A0, "$\\Pi$"},
    {0x03A3, "$\\Sigma$"},
    {0x03A5, "$\\Upsilon$"},
    {0x03A6, "$\\Phi$"},
    {0x03A8, "$\\Psi$"},
    {0x03A9, "$\\Omega$"},
    {0x03B1, "$\\alpha$"},
    {0x03B2, "$\\beta$"},
    {0x03B3, "$\\gamma$"},
    {0x03B4, "$\\delta$"},
    {0x03B5, "$\\varepsilon$"},
    {0x03B6, "$\\zeta$"},
    {0x03B7, "$\\eta$"},
    {0x03B8, "$\\theta$"},
    {0x03B9, "$\\iota$"},
    {0x03BA, "$\\kappa$"},
    {0x03BB, "$\\lambda$"},
    {0x03BC, "$\\mu$"},
    {0x03BD, "$\\nu$"},
    {0x03BE, "$\\xi$"},
    {0x03BF, "$o$"},
    {0x03C0, "$\\pi$"},
    {0x03C1, "$\\rho$"},
    {0x03C2, "$\\varsigma$"},
    {0x03C3, "$\\sigma$"},
    {0x03C4, "$\\tau$"},
    {0x03C5, "$\\upsilon$"},
    {0x03C6, "$\\varphi$"},
    {0x03C7, "$\\chi$"},
    {0x03C8, "$\\psi$"},
    {0x03C9, "$\\omega$"},
    {0x2206, "$\\Delta$"},
    {0x2212, "$-$"},
    {0x221E, "$\\infty$"},
    {0x223C, "$\\sim$"},
    {0x2264, "$\\leq$"},
    {0x2265, "$\\geq$"},
}};
static_assert(std::is_sorted(kReplacements.begin(), kReplacements.end(),
                             [](const Replacement& a, const Replacement& b) {
                                 return a.from < b.from;
                             }));

struct Range {
    char32_t first;
    char32_t last;
};

// The characters beyond ASCII that LaTeX's UTF-8 input sets in the T1 encoding and its companion
// TS1: each character that LaTeX declares (its .dfu files), typeset alone by pdflatex in a T1
// document with \tracinglostchars=3, once with the default fonts and once with Latin Modern,
// kept where both gave no error (TeX Live 2022). In order, none overlapping.
constexpr std::array<Range, 69> kSetInT1{{
    {0x00A0, 0x0125}, {0x0128, 0x0137}, {0x0139, 0x013E}, {0x0141, 0x0148}, {0x014A, 0x0165},
    {0x0168, 0x017E}, {0x0192, 0x0192}, {0x01C4, 0x01D4}, {0x01E2, 0x01E3}, {0x01E6, 0x01EB},
    {0x01F0, 0x01F0}, {0x01F4, 0x01F5}, {0x0218, 0x021B}, {0x0232, 0x0233}, {0x0237, 0x0237},
    {0x02C6, 0x02C7}, {0x02D8, 0x02D9}, {0x02DB, 0x02DD}, {0x0E3F, 0x0E3F}, {0x1E02, 0x1E03},
    {0x1E0D, 0x1E0D}, {0x1E1E, 0x1E21}, {0x1E25, 0x1E25}, {0x1E30, 0x1E31}, {0x1E37, 0x1E37},
    {0x1E43, 0x1E43}, {0x1E45, 0x1E45}, {0x1E47, 0x1E47}, {0x1E5B, 0x1E5B}, {0x1E63, 0x1E63},
    {0x1E6D, 0x1E6D}, {0x1E8E, 0x1E91}, {0x1E9E, 0x1E9E}, {0x1EF2, 0x1EF3}, {0x200C, 0x200C},
    {0x2010, 0x2016}, {0x2018, 0x201A}, {0x201C, 0x201E}, {0x2020, 0x2022}, {0x2026, 0x2026},
    {0x2030, 0x2031}, {0x2039, 0x203B}, {0x203D, 0x203D}, {0x2044, 0x2044}, {0x204E, 0x204E},
    {0x2052, 0x2052}, {0x20A1, 0x20A1}, {0x20A4, 0x20A4}, {0x20A6, 0x20A6}, {0x20A9, 0x20A9},
    {0x20AB, 0x20AC}, {0x20B1, 0x20B1}, {0x2103, 0x2103}, {0x2116, 0x2117}, {0x211E, 0x211E},
    {0x2120, 0x2120}, {0x2122, 0x2122}, {0x2126, 0x2127}, {0x212E, 0x212E}, {0x2190, 0x2193},
    {0x2329, 0x232A}, {0x2422, 0x2423}, {0x25E6, 0x25E6}, {0x25EF, 0x25EF}, {0x266A, 0x266A},
    {0x27E8, 0x27E9}, {0x3008, 0x3009}, {0xFB00, 0xFB06}, {0xFEFF, 0xFEFF},
}};
static_assert(std::is_sorted(kSetInT1.begin(), kSetInT1.end(),
                             [](const Range& a, const Range& b) { return a.last < b.first; }));

const Replacement* replacementOf(char32_t c) {
    const auto* found = std::lower_bound(
        kReplacements.begin(), kReplacements.end(), c,
        [](const Replacement& entry, char32_t value) { return entry.from < value; });
    return found != kReplacements.end() && found->from == c ? found : nullptr;
}

bool isSetAsItIs(char32_t c) {
    if (c >= 0x20 && c <= 0x7E)
        return true;
    const auto* range =
        std::lower_bound(kSetInT1.begin(), kSetInT1.end(), c,
                         [](const Range& entry, char32_t value) { return entry.last < value; });
    return range != kSetInT1.end() && range->first <= c;
}

// U+2028 as "<U+2028>" with the angle brackets of the text fonts.
void appendCodePoint(OutputBuffer& out, char32_t c) {
    std::array<char, 8> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(),
                                    static_cast<unsigned long>(c), 16)
                          .ptr;
    const auto count = static_cast<std::size_t>(end - digits.data());
    out.append("\\textlangle{}U+");
    out.append(count < 4 ? 4 - count : 0, '0');
    out.appendMapped(std::string_view(digits.data(), count),
                     [](char digit) { return static_cast<char>(std::toupper(digit)); });
    out.append("\\textrangle{}");
}

} // namespace

void LatexText::append(OutputBuffer& out, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Text::CodePoint point = Utf8Text::codePointAt(text, pos);
        if (const Replacement* replacement = replacementOf(point.value))
            out.append(replacement->to);
        else if (isSetAsItIs(point.value))
            out.append(text.substr(pos, point.bytes));
        else
            appendCodePoint(out, point.value);
        pos += point.bytes;
    }
}

} // namespace ostrel
