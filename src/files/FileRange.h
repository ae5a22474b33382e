// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/SharedFile.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <streambuf>

namespace ostrel {

// The bytes of a SharedFile from `begin` up to `end`, or to wherever the file ends, read in
// order as a stream of their own: each thread that reads a part of the file has one.
class FileRange : public std::streambuf {
public:
    static constexpr std::uint64_t kToTheEnd = std::numeric_limits<std::uint64_t>::max();

    FileRange(SharedFile& file, std::uint64_t begin, std::uint64_t end = kToTheEnd);

    // Whether the file ended before the range did, when the range has an end of its own: the
    // file was cut short while it was read.
    bool endedShort() const { return endedShort_; }

protected:
    int_type underflow() override;

private:
    SharedFile& file_;
    std::uint64_t next_;
    std::uint64_t end_;
    bool endedShort_ = false;
    // Left uninitialised: a zero-filled buffer would cost more than reading a small file.
    std::unique_ptr<char[]> buffer_;
};

} // namespace ostrel
