// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "writing/OutputBuffer.h"

#include <span>
#include <string_view>

namespace ostrel {

// Text written into a markup (Markdown, LaTeX, SVG), with the characters that would act there
// replaced.
class EscapedText {
public:
    struct Replacement {
        std::string_view from; // one character, UTF-8
        std::string_view to;
    };

    // Appends `text` with each character of `replacements` replaced and each control character
    // (tab and line breaks included) written as a blank: no markup here can hold one in a cell.
    static void append(OutputBuffer& out, std::string_view text,
                       std::span<const Replacement> replacements);
};

} // namespace ostrel
