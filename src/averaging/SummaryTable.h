// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/NameChanges.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// A short table of figures made whole before it is written, one row per parameter or per term:
// its heading, its columns, its rows and any notes that belong under it. SummaryTableWriter
// writes it in each format.
class SummaryTable {
public:
    // How a column's cells are written: text as given; a count as a whole number; a weight and
    // a figure in shortest round-trip form for scripts, and for people in the report's weight
    // form or to at least 4 decimals and 4 significant digits.
    enum class Kind { Text, Count, Weight, Figure };

    struct Column {
        std::string_view key;     // the TSV and CSV header and the JSON key
        std::string_view heading; // the header of the tables for people
        Kind kind;
        std::string_view meaning; // one line for the help
        // Whether the Markdown and LaTeX tables show it when no columns are chosen: a paper
        // prints fewer columns than a script reads.
        bool inPaper = true;
    };

    // A cell holds text in a Text column and a number in the others.
    struct Cell {
        std::string text;
        double number = 0.0;
    };

    // `heading` is one line or more; the tables for scripts leave it out.
    SummaryTable(std::vector<std::string> heading, std::vector<Column> columns);

    // One cell a column, in column order.
    void addRow(std::vector<Cell> cells);
    // Shows the names of the rows (the text columns' cells) as `changes` has them.
    void rename(const NameChanges& changes);
    // A sentence written under the table in text.
    void addNote(std::string note);
    // The same table with only the columns of the keys `keys`, in their order, each of them
    // shown in every format; a key that is no column's throws std::invalid_argument.
    SummaryTable withColumns(std::span<const std::string> keys) const;

    const std::vector<std::string>& heading() const { return heading_; }
    std::span<const Column> columns() const { return columns_; }
    const std::vector<std::vector<Cell>>& rows() const { return rows_; }
    const std::vector<std::string>& notes() const { return notes_; }

private:
    std::vector<std::string> heading_;
    std::vector<Column> columns_;
    std::vector<std::vector<Cell>> rows_;
    std::vector<std::string> notes_;
};

} // namespace ostrel
