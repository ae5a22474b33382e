// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"
#include "OutputBuffer.h"
#include "Ranking.h"
#include "TableRow.h"

#include <cstddef>
#include <functional>
#include <ostream>

namespace ostrel {

// Writes a long run of rows to a stream in order without ever holding all of their text: rows
// are made in batches, on worker threads when there are many and the machine has the cores,
// and each batch is written as soon as the batches before it are out. Memory stays at a few
// batches whatever the number of rows.
class OrderedRowWriter {
public:
    // Appends the text of rows [first, last) to `text`. Called from several threads at once for
    // different rows, so it must only read shared data.
    using AppendRows = std::function<void(OutputBuffer& text, std::size_t first, std::size_t last)>;
    // Appends the text of one row, the `position`-th written (from 0).
    using AppendRow =
        std::function<void(OutputBuffer& text, std::size_t position, const TableRow& row)>;

    static constexpr std::size_t kBatchRows = 8192;

    // Stops early once the stream has failed. An exception thrown by `appendRows` (memory
    // running out, say) reaches the caller after every thread has stopped.
    static void write(std::ostream& out, std::size_t rowCount, const AppendRows& appendRows);

    // Every row of `set` in the order of `ranking`, each row's figures the same as one walk
    // through the ranking gives.
    static void writeRows(std::ostream& out, const ModelSet& set, const Ranking& ranking,
                          const AppendRow& appendRow);
};

} // namespace ostrel
