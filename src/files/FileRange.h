// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/SharedFile.h"

#include <cstddef>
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

    // With `digests`, the range keeps a digest of the bytes it reads, which tells whether two
    // reads of the same range gave the same bytes.
    FileRange(SharedFile& file, std::uint64_t begin, std::uint64_t end = kToTheEnd,
              bool digests = false);

    // Whether the file ended before the range did, when the range has an end of its own: the
    // file was cut short while it was read.
    bool endedShort() const { return endedShort_; }

    // Reads what is left of the range and gives the digest of all the bytes it read; zero, and
    // nothing read, for a range that keeps none. An input error throws std::ios_base::failure.
    std::size_t digestToTheEnd();

protected:
    int_type underflow() override;

private:
    SharedFile& file_;
    std::uint64_t next_;
    std::uint64_t end_;
    bool endedShort_ = false;
    bool digests_;
    std::size_t digest_ = 0;
    // Left uninitialised: a zero-filled buffer would cost more than reading a small file.
    std::unique_ptr<char[]> buffer_;
};

} // namespace ostrel
