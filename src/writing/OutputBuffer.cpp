// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputBuffer.h"

#include <cstring>

namespace ostrel {

OutputBuffer::OutputBuffer(std::ostream& out) : OutputBuffer() {
    out_ = &out;
}

OutputBuffer::OutputBuffer() : block_(std::make_unique_for_overwrite<char[]>(kBlockBytes)) {}

void OutputBuffer::appendLong(std::string_view text) {
    if (out_ != nullptr && text.size() > capacity_) {
        flush();
        out_->write(text.data(), static_cast<std::streamsize>(text.size()));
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
    if (out_ == nullptr)
        return;
    out_->write(block_.get(), static_cast<std::streamsize>(used_));
    used_ = 0;
}

void OutputBuffer::makeRoom(std::size_t bytes) {
    if (out_ != nullptr) {
        flush();
        if (capacity_ >= bytes)
            return;
    }
    std::size_t larger = capacity_ * 2;
    while (larger - used_ < bytes)
        larger *= 2;
    auto grown = std::make_unique_for_overwrite<char[]>(larger);
    std::memcpy(grown.get(), block_.get(), used_);
    block_ = std::move(grown);
    capacity_ = larger;
}

} // namespace ostrel
