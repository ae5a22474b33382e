// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reading/LineSource.h"

#include <cstddef>
#include <istream>
#include <memory>

namespace ostrel {

// Reads lines from a byte stream in one pass, handing each line out as soon as it has arrived,
// so pipes work as well as files: LF and CR LF end a line, the last line may have no end, and
// a UTF-8 byte-order mark at the very start is dropped. A line longer than the limit is
// refused without reading it further, so memory stays bounded whatever the stream holds.
class StreamLineSource : public LineSource {
public:
    static constexpr std::size_t kDefaultMaxLineBytes = 1024 * 1024;

    // A stream that starts part-way into a file (`atFileStart` false) starts on a line like any
    // other: a byte-order mark there is data.
    explicit StreamLineSource(std::istream& stream, std::size_t maxLineBytes = kDefaultMaxLineBytes,
                              bool atFileStart = true);

    Status nextLine(std::string& line) override;

private:
    bool refill();
    void grow();
    void dropByteOrderMark();
    Status takeLine(const char* text, std::size_t length, std::string& line) const;

    std::istream& stream_;
    std::size_t maxLineBytes_;
    // Left uninitialised: a zero-filled 64 KiB would cost more than reading a small file.
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atStart_;
    bool failed_ = false;
};

} // namespace ostrel
