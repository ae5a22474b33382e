// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "model/TableRow.h"
#include "writing/OutputBuffer.h"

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
// Making the writer takes every thread and buffer it will use; writing then asks for no memory
// as long as no row's text passes 16 KiB (a row of the program's tables takes a few KiB at
// most: a name is at most 255 bytes). So a writer made before the first byte of a document
// goes out means the document is written whole or, when memory runs short, not begun.
//
// Each worker owns two slots, so that it can make its next batch while the writer still writes
// its last one. A worker makes a batch into a slot a part (a few rows) at a time, and only
// between two parts does it hand the slot's text to the writer. A slot goes through these
// states, each change made under the pipeline's lock:
//
//   state   | the slot's text                      | in the hands of | next
//   --------+--------------------------------------+-----------------+----------------------------
//   Making  | nothing yet, or the rows of a batch  | its worker      | Part, when the text has
//           | made so far                          |                 | reached the slot's size
//           |                                      |                 | between two parts and more
//           |                                      |                 | of the batch is to come;
//           |                                      |                 | End, at the end of a batch
//   Part    | a batch's first rows, or its next    | the writer; the | Making, once written: the
//           | ones, not its last                   | worker waits    | worker goes on with the
//           batch
//   End     | a batch's last rows                  | the writer      | Making, once written: the
//           |                                      |                 | worker may start its batch
//           |                                      |                 | after next in the slot
//
// Stopping (the stream failed, making a row threw, or the writer was dropped) ends every wait:
// a waiting worker returns from between two parts, so nothing unwinds through the code that
// makes rows.
class OrderedRowWriter {
public:
    // Appends the text of rows [first, last) to `text`. Called from several threads at once for
    // different rows, so it must only read shared data. A batch's rows are asked for in parts,
    // in order.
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
