// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/OutputBuffer.h"

#include <cstring>
#include <utility>

namespace ostrel {

OutputBuffer::OutputBuffer(Sink sink, std::size_t capacity)
    : sink_(std::move(sink)), block_(std::make_unique_for_overwrite<char[]>(capacity)),
      capacity_(capacity) {}

OutputBuffer::OutputBuffer(std::size_t capacity)
    : block_(std::make_unique_for_overwrite<char[]>(capacity)), capacity_(capacity) {}

OutputBuffer::OutputBuffer() : OutputBuffer(kBlockBytes) {}

// Bound and longer than the whole block: the held text goes to the sink first, so the sink sees
// bytes in order, then `text` goes straight through without a copy.
void OutputBuffer::appendLong(std::string_view text) {
    if (sink_ && text.size() > capacity_) {
        flush();
        sink_(text);
        return;
    }
    std::memcpy(room(text.size()), text.data(), text.size());
    used_ += text.size();
}

void OutputBuffer::append(std::size_t count, char c) {
    std::memset(room(count), c, count);
    used_ += count;
}

void OutputBuffer::flush() {
    if (!sink_)
        return;
    sink_(text());
    used_ = 0;
}

// Bound: flushing empties the block, which is enough unless `bytes` exceeds its whole capacity.
void OutputBuffer::makeRoom(std::size_t bytes) {
    if (sink_) {
        flush();
        if (capacity_ >= bytes)
            return;
    }
    // Doubles until the free part covers `bytes`: with 64 KiB capacity, 60 KiB used and 200 KiB
    // asked, it tries 128 KiB, then 256 KiB, and settles on 512 KiB.
    std::size_t larger = capacity_ * 2;
    while (larger - used_ < bytes)
        larger *= 2;
    auto grown = std::make_unique_for_overwrite<char[]>(larger);
    // Only the held bytes are copied; the rest of the new block is left unset.
    std::memcpy(grown.get(), block_.get(), used_);
    block_ = std::move(grown);
    capacity_ = larger;
}

} // namespace ostrel
