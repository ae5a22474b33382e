// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "writing/OutputBuffer.h"

#include <string_view>

namespace ostrel {

// Text (a name, a heading) as pdflatex sets it in a table cell of a document in the T1 font
// encoding, with LaTeX's own UTF-8 input: LaTeX's special characters escaped, Greek letters and
// a few signs as mathematics, every other character LaTeX sets passed as it is, and each
// character it cannot set written as its code point between angle brackets, so that no name
// stops the document or vanishes from it.
class LatexText {
public:
    static void append(OutputBuffer& out, std::string_view text);
};

} // namespace ostrel
