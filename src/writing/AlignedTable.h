// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "writing/OrderedRowWriter.h"
#include "writing/OutputBuffer.h"
#include "writing/TableColumn.h"

#include <cstddef>
#include <ostream>
#include <string_view>
#include <vector>

namespace ostrel {

// The heading and rows of a table for people to read (Markdown, LaTeX): the columns of
// TableColumn with the report's number forms, each column padded to its widest cell so that
// the source lines up as well as the typeset table, text to the left and figures to the right.
class AlignedTable {
public:
    // What comes before a row's first cell, between two cells and after the last.
    struct RowFrame {
        std::string_view start;
        std::string_view between;
        std::string_view end;
        // The fewest characters a column takes, blanks included.
        std::size_t narrowest = 0;
    };

    // Measures every cell, so anything that fails here fails before a byte is written. The
    // columns are those of `choice`, or the published ones; the figures have its digits.
    AlignedTable(const ModelSet& set, const Statistics& statistics, const Ranking& ranking,
                 const TableChoice& choice, const CellStyle& style, const RowFrame& frame);

    const std::vector<ShownColumn>& columns() const { return columns_; }
    // Of column `column` (counted from 0), in characters.
    std::size_t width(std::size_t column) const { return widths_[column]; }
    // Of the widest cell below the heading of column `column`, in characters.
    std::size_t widestCell(std::size_t column) const { return widestCells_[column]; }
    // Pads every cell of column `column` to at least `width` characters.
    void widen(std::size_t column, std::size_t width);

    void appendHeadings(OutputBuffer& out) const;
    // One line for each column in the frame, filled by `appendCell`.
    template <typename AppendCell> void appendLine(OutputBuffer& out, AppendCell appendCell) const {
        out.append(frame_.start);
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (c > 0)
                out.append(frame_.between);
            appendCell(out, c);
        }
        out.append(frame_.end);
    }
    // The writer of the rows, made before anything is written so that a table goes out whole
    // or not at all; the table must outlive it.
    OrderedRowWriter rowWriter() const;

private:
    // `cell` padded with blanks to the width of column `column`, on the column's side.
    void appendPadded(OutputBuffer& out, std::size_t column, std::string_view cell) const;
    void appendRow(OutputBuffer& out, const TableRow& row) const;
    void measure(const TableRow& row);

    const ModelSet& set_;
    const Statistics& statistics_;
    const Ranking& ranking_;
    CellStyle style_;
    RowFrame frame_;
    std::vector<ShownColumn> columns_;
    std::vector<std::size_t> widths_;
    std::vector<std::size_t> widestCells_;
};

} // namespace ostrel
