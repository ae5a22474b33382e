// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/SummaryTable.h"

#include <stdexcept>
#include <utility>

namespace ostrel {

SummaryTable::SummaryTable(std::vector<std::string> heading, std::vector<Column> columns)
    : heading_(std::move(heading)), columns_(std::move(columns)) {}

void SummaryTable::addRow(std::vector<Cell> cells) {
    if (cells.size() != columns_.size())
        throw std::invalid_argument("a row needs one cell a column");
    rows_.push_back(std::move(cells));
}

void SummaryTable::addNote(std::string note) {
    notes_.push_back(std::move(note));
}

} // namespace ostrel
