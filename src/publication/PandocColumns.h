// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace ostrel {

// pandoc gives a pipe table with a line wider than its 72 columns each column's share of the
// text width that the column's dashes have of them all, and wraps cells to fit. Figures do not
// wrap: where long names take most of the dashes, figures spill over into the next column and
// headings print over each other. This pads each figure column until its share holds its widest
// figure or word of its heading, in pandoc's PDF of a default article.
class PandocColumns {
public:
    struct Column {
        std::size_t width;        // as padded now, in characters
        std::size_t widestCell;   // its widest cell as written
        std::string_view heading; // as shown: it wraps between words
        bool figures;             // set to the right, and never wrapped
    };

    // The width each column needs in a Markdown pipe table: as it is where the table's lines
    // fit pandoc's columns, or where the figures need more than twice the table's width.
    static std::vector<std::size_t> widths(std::span<const Column> columns);
};

} // namespace ostrel
