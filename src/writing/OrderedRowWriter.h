// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"
#include "OutputBuffer.h"
#include "Ranking.h"
#include "Statistics.h"
#include "TableRow.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>

namespace ostrel {

// Writes a long run of rows to a stream in order without ever holding all of their text: rows
// are made in batches, on worker threads when there are many and the machine has the cores,
// and each batch is written as soon as the batches before it are out. Memory stays at a few
// batches whatever the number of rows.
//
// Making the writer takes every thread and buffer it will use; writing then asks for no memory.
// So a writer made before the first byte of a document goes out means the document is written
// whole or, when memory runs short, not begun.
class OrderedRowWriter {
public:
    // Appends the text of rows [first, last) to `text`. Called from several threads at once for
    // different rows, so it must only read shared data.
    using AppendRows = std::function<void(OutputBuffer& text, std::size_t first, std::size_t last)>;
    // Appends the text of one row, the `position`-th written (from 0).
    using AppendRow =
        std::function<void(OutputBuffer& text, std::size_t position, const TableRow& row)>;

    static constexpr std::size_t kBatchRows = 8192;

    // Throws std::bad_alloc when the buffers cannot be had; fewer threads, or none, are taken
    // when the system gives no more.
    OrderedRowWriter(std::size_t rowCount, AppendRows appendRows);
    // Every row of `set` with its `statistics`, in the order of `ranking`, each row's figures
    // the same as one walk through the ranking gives. All three must outlive the writer.
    OrderedRowWriter(const ModelSet& set, const Statistics& statistics, const Ranking& ranking,
                     AppendRow appendRow);
    ~OrderedRowWriter();
    OrderedRowWriter(const OrderedRowWriter&) = delete;
    OrderedRowWriter& operator=(const OrderedRowWriter&) = delete;

    // Writes the rows, once. Stops early once the stream has failed. An exception thrown while
    // making rows reaches the caller after every thread has stopped.
    void write(std::ostream& out);

private:
    class Pipeline;
    std::unique_ptr<Pipeline> pipeline_;
};

} // namespace ostrel
