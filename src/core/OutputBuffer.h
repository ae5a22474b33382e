// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string_view>

namespace ostrel {

// Gathers output in blocks and hands each full block to the stream, so a long table is written
// row by row without a stream call per field and without holding the whole table in memory.
// What is still held reaches the stream only with flush().
class OutputBuffer {
public:
    explicit OutputBuffer(std::ostream& out);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void append(char c) {
        if (used_ == kBlockBytes)
            flush();
        block_[used_++] = c;
    }
    void append(std::string_view text);
    // The shortest text that reads back as the same double.
    void appendShortest(double value);
    void appendWhole(std::size_t value);

    void flush();

private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    // At least `bytes` free bytes at the end of the block, flushing first when needed.
    char* room(std::size_t bytes);

    std::ostream& out_;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
};

} // namespace ostrel
