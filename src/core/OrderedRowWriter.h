// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace ostrel {

// Writes a long run of rows to a stream in order without ever holding all of their text: rows
// are made in batches, on worker threads when there are many and the machine has the cores,
// and each batch is written as soon as the batches before it are out. Memory stays at a few
// batches whatever the number of rows.
class OrderedRowWriter {
public:
    // Appends the text of rows [first, last) to `text`. Called from several threads at once for
    // different rows, so it must only read shared data.
    using AppendRows = std::function<void(std::string& text, std::size_t first, std::size_t last)>;

    static constexpr std::size_t kBatchRows = 8192;

    // Stops early once the stream has failed. An exception thrown by `appendRows` (memory
    // running out, say) reaches the caller after every thread has stopped.
    static void write(std::ostream& out, std::size_t rowCount, const AppendRows& appendRows);
};

} // namespace ostrel
