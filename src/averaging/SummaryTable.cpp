// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/SummaryTable.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace ostrel {

// The table starts with no rows and no notes, and its columns stay fixed from here on: addRow,
// rename and withColumns all index cells by position in these columns.
SummaryTable::SummaryTable(std::vector<std::string> heading, std::vector<Column> columns)
    : heading_(std::move(heading)), columns_(std::move(columns)) {}

void SummaryTable::addRow(std::vector<Cell> cells) {
    // This check keeps every row at exactly one cell per column, which rename and withColumns rely
    // on when they index row[c] and row[place] without checking.
    if (cells.size() != columns_.size())
        throw std::invalid_argument("a row needs one cell a column");
    rows_.push_back(std::move(cells));
}

void SummaryTable::rename(const NameChanges& changes) {
    // Only Text cells are renamed; Count, Weight and Figure cells keep their numbers. Each new
    // name is made into a string before it replaces the cell.
    for (std::vector<Cell>& row : rows_)
        for (std::size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].kind == Kind::Text)
                row[c].text = std::string(changes.shown(row[c].text));
}

void SummaryTable::addNote(std::string note) {
    notes_.push_back(std::move(note));
}

// Each key takes the first column with that key, so a repeated key shows its column twice. For
// example, keys {"b", "a"} over columns a, b, c give places {1, 0}.
SummaryTable SummaryTable::withColumns(std::span<const std::string> keys) const {
    std::vector<std::size_t> places;
    std::vector<Column> chosen;
    for (const std::string& key : keys) {
        const auto column = std::find_if(columns_.begin(), columns_.end(),
                                         [&](const Column& c) { return c.key == key; });
        if (column == columns_.end())
            throw std::invalid_argument("no column \"" + key + "\" in this table");
        places.push_back(static_cast<std::size_t>(column - columns_.begin()));
        chosen.push_back(*column);
        // Every chosen column is marked for papers, so paperColumns, which filters by inPaper,
        // keeps all of them.
        chosen.back().inPaper = true;
    }
    // Rows go through addRow, so each new row passes the same size check; the heading and notes
    // are copied over unchanged.
    SummaryTable table(heading_, std::move(chosen));
    for (const std::vector<Cell>& row : rows_) {
        std::vector<Cell> cells;
        for (const std::size_t place : places)
            cells.push_back(row[place]);
        table.addRow(std::move(cells));
    }
    table.notes_ = notes_;
    return table;
}

} // namespace ostrel
