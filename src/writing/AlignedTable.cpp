// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/AlignedTable.h"

#include "text/Utf8Text.h"

#include <algorithm>
#include <array>
#include <span>

namespace ostrel {
namespace {

// A cell is made here before it is padded: its width is known only once it is written. One a
// thread, since rows are made on several.
OutputBuffer& cellBuffer() {
    thread_local OutputBuffer cell;
    cell.clear();
    return cell;
}

void appendHeading(OutputBuffer& out, const CellStyle& style, std::string_view heading) {
    if (style.appendHeading != nullptr)
        style.appendHeading(out, heading);
    else
        style.appendText(out, heading);
}

} // namespace

AlignedTable::AlignedTable(const ModelSet& set, const Statistics& statistics,
                           const Ranking& ranking, const TableChoice& choice,
                           const CellStyle& style, const RowFrame& frame)
    : set_(set), statistics_(statistics), ranking_(ranking), style_(style), frame_(frame),
      columns_(choice.columns.empty()
                   ? TableColumn::publishedIn(TableKind::of(ranking, set), statistics.criterion(),
                                              choice.logLikelihoodRead)
                   : std::vector<ShownColumn>(choice.columns.begin(), choice.columns.end())),
      widths_(columns_.size(), frame.narrowest), widestCells_(columns_.size(), 0) {
    style_.digits = choice.digits;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        OutputBuffer& cell = cellBuffer();
        appendHeading(cell, style_, columns_[c].heading);
        widths_[c] = std::max(widths_[c], Utf8Text::length(cell.text()));
    }
    constexpr std::size_t kGatherRows = 256;
    std::array<TableRow, kGatherRows> rows;
    Ranking::Walk walk = ranking.walk(set, statistics);
    while (const std::size_t gathered = walk.next(std::span(rows)))
        for (std::size_t i = 0; i < gathered; ++i)
            measure(rows[i]);
}

void AlignedTable::measure(const TableRow& row) {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        OutputBuffer& cell = cellBuffer();
        columns_[c]->appendValue(cell, row, style_);
        widestCells_[c] = std::max(widestCells_[c], Utf8Text::length(cell.text()));
        widths_[c] = std::max(widths_[c], widestCells_[c]);
    }
}

void AlignedTable::widen(std::size_t column, std::size_t width) {
    widths_[column] = std::max(widths_[column], width);
}

void AlignedTable::appendPadded(OutputBuffer& out, std::size_t column,
                                std::string_view cell) const {
    const std::size_t blanks = widths_[column] - std::min(widths_[column], Utf8Text::length(cell));
    const bool left = columns_[column]->align == TableColumn::Align::Left;
    if (!left)
        out.append(blanks, ' ');
    out.append(cell);
    if (left)
        out.append(blanks, ' ');
}

void AlignedTable::appendHeadings(OutputBuffer& out) const {
    appendLine(out, [this](OutputBuffer& line, std::size_t c) {
        OutputBuffer& cell = cellBuffer();
        appendHeading(cell, style_, columns_[c].heading);
        appendPadded(line, c, cell.text());
    });
}

void AlignedTable::appendRow(OutputBuffer& out, const TableRow& row) const {
    appendLine(out, [&](OutputBuffer& line, std::size_t c) {
        OutputBuffer& cell = cellBuffer();
        columns_[c]->appendValue(cell, row, style_);
        appendPadded(line, c, cell.text());
    });
}

OrderedRowWriter AlignedTable::rowWriter() const {
    return OrderedRowWriter(
        set_, statistics_, ranking_,
        [this](OutputBuffer& text, std::size_t, const TableRow& row) { appendRow(text, row); });
}

} // namespace ostrel
