// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputBuffer.h"

#include <charconv>
#include <cstring>

namespace ostrel {
namespace {

// Longest shortest-form double, "-2.2250738585072014e-308", and any size_t fit.
constexpr std::size_t kNumberBytes = 32;

} // namespace

OutputBuffer::OutputBuffer(std::ostream& out)
    : out_(out), block_(std::make_unique<char[]>(kBlockBytes)) {}

void OutputBuffer::append(std::string_view text) {
    if (text.size() > kBlockBytes) {
        flush();
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    std::memcpy(room(text.size()), text.data(), text.size());
    used_ += text.size();
}

void OutputBuffer::appendShortest(double value) {
    char* start = room(kNumberBytes);
    used_ = static_cast<std::size_t>(std::to_chars(start, start + kNumberBytes, value).ptr -
                                     block_.get());
}

void OutputBuffer::appendWhole(std::size_t value) {
    char* start = room(kNumberBytes);
    used_ = static_cast<std::size_t>(std::to_chars(start, start + kNumberBytes, value).ptr -
                                     block_.get());
}

void OutputBuffer::flush() {
    out_.write(block_.get(), static_cast<std::streamsize>(used_));
    used_ = 0;
}

char* OutputBuffer::room(std::size_t bytes) {
    if (kBlockBytes - used_ < bytes)
        flush();
    return block_.get() + used_;
}

} // namespace ostrel
