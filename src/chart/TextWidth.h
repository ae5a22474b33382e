// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace ostrel {

// How wide a text in a sans-serif font will be drawn, estimated, since an SVG's viewer picks the
// font: ASCII by the advances of DejaVu Sans, the usual sans-serif of Linux and wider than
// Arial, Helvetica or Liberation Sans, every other character a whole em (CJK characters, the
// ellipsis).
class TextWidth {
public:
    // In pixels, of UTF-8 `text` at `size` pixels, in the regular weight.
    static double of(std::string_view text, double size);
    // The same in bold.
    static double ofBold(std::string_view text, double size);
};

} // namespace ostrel
