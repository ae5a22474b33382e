// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace ostrel {

// Gathers output in blocks. Bound to a sink, it keeps the block it was given and hands it to the
// sink whenever it is full, so a long table is written without a stream call per field, without
// holding the whole table, and without asking for memory once made; what is still held reaches
// the sink only with flush(). Unbound, it keeps everything appended until cleared, growing as
// needed, for text made whole away from any stream.
class OutputBuffer {
public:
    // Takes the text held so far; the buffer is emptied once it returns.
    using Sink = std::function<void(std::string_view text)>;

    OutputBuffer(Sink sink, std::size_t capacity);
    // Unbound, with room for `capacity` bytes before it first grows.
    explicit OutputBuffer(std::size_t capacity);
    OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    OutputBuffer(OutputBuffer&&) = default;

    void append(char c) {
        if (used_ == capacity_)
            makeRoom(1);
        block_[used_++] = c;
    }
    void append(std::string_view text) {
        // A separator or a line end is copied here: a library copy of a byte or two costs more
        // than the bytes.
        if (text.size() <= kShortText)
            appendMapped(text, [](char c) { return c; });
        else
            appendLong(text);
    }
    void append(std::size_t count, char c);
    // `text` with each character passed through `map` (a function from char to char) on the way.
    template <typename Map> void appendMapped(std::string_view text, Map map) {
        char* out = room(text.size());
        for (const char c : text)
            *out++ = map(c);
        used_ += text.size();
    }
    // The shortest text that reads back as the same double, as std::to_chars writes it. Inline:
    // a table writes millions.
    void appendShortest(double value) { appendNumber(value); }
    void appendWhole(std::size_t value) { appendNumber(value); }

    // What is held and not yet flushed.
    std::string_view text() const { return {block_.get(), used_}; }
    void clear() { used_ = 0; }
    void flush();

private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    static constexpr std::size_t kShortText = 4;
    // More than the longest number written: a shortest double takes at most 24 characters
    // ("-2.2250738585072014e-308"), a whole number at most 20.
    static constexpr std::size_t kMostNumberBytes = 32;

    void appendLong(std::string_view text);
    template <typename Number> void appendNumber(Number value) {
        char* start = room(kMostNumberBytes);
        const char* end = std::to_chars(start, start + kMostNumberBytes, value).ptr;
        used_ += static_cast<std::size_t>(end - start);
    }

    // At least `bytes` free bytes at the end of the block: flushing first when bound to a
    // sink, growing the block when not (or when `bytes` exceeds the whole block).
    char* room(std::size_t bytes) {
        if (capacity_ - used_ < bytes)
            makeRoom(bytes);
        return block_.get() + used_;
    }
    void makeRoom(std::size_t bytes);

    Sink sink_;
    std::unique_ptr<char[]> block_;
    std::size_t capacity_ = kBlockBytes;
    std::size_t used_ = 0;
};

} // namespace ostrel
