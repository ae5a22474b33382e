// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/StreamLineSource.h"

#include <cstring>
#include <string_view>

namespace ostrel {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

} // namespace

StreamLineSource::StreamLineSource(std::istream& stream, std::size_t maxLineBytes, bool atFileStart)
    : stream_(stream), maxLineBytes_(maxLineBytes),
      buffer_(std::make_unique_for_overwrite<char[]>(kChunkBytes)), capacity_(kChunkBytes),
      atStart_(atFileStart) {}

void StreamLineSource::grow() {
    auto larger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
    std::memcpy(larger.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    buffer_ = std::move(larger);
    capacity_ *= 2;
}

bool StreamLineSource::refill() {
    if (failed_ || !stream_.good())
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == capacity_)
        grow();
    // Takes what has arrived rather than waiting for a full chunk, so a pipe that stays open
    // still yields its lines as they come: peek waits for at least one byte, readsome takes
    // what the stream's buffer holds.
    if (stream_.peek() == std::istream::traits_type::eof()) {
        failed_ = stream_.bad();
        return false;
    }
    char* free = buffer_.get() + end_;
    std::streamsize got = stream_.readsome(free, static_cast<std::streamsize>(capacity_ - end_));
    if (got == 0 && stream_.get(*free))
        got = 1; // a stream without a buffer of its own
    end_ += static_cast<std::size_t>(got);
    failed_ = stream_.bad();
    return got > 0;
}

void StreamLineSource::dropByteOrderMark() {
    // Waits for more only while what has come could still be the mark.
    const auto head = [this] { return std::string_view(buffer_.get() + begin_, end_ - begin_); };
    while (head().size() < kByteOrderMark.size() && kByteOrderMark.starts_with(head()) &&
           refill()) {
    }
    if (head().starts_with(kByteOrderMark))
        begin_ += kByteOrderMark.size();
}

LineSource::Status StreamLineSource::takeLine(const char* text, std::size_t length,
                                              std::string& line) const {
    if (length > 0 && text[length - 1] == '\r')
        --length;
    if (length > maxLineBytes_)
        return Status::TooLong;
    line.assign(text, length);
    return Status::Line;
}

LineSource::Status StreamLineSource::nextLine(std::string& line) {
    if (atStart_) {
        atStart_ = false;
        dropByteOrderMark();
    }
    std::size_t scanned = 0;
    for (;;) {
        const char* base = buffer_.get() + begin_;
        const auto* newline =
            static_cast<const char*>(std::memchr(base + scanned, '\n', end_ - begin_ - scanned));
        if (newline != nullptr) {
            const auto withEnd = static_cast<std::size_t>(newline - base);
            begin_ += withEnd + 1;
            return takeLine(base, withEnd, line);
        }
        scanned = end_ - begin_;
        // One byte of slack: a line of exactly the limit may still have its CR to come.
        if (scanned > maxLineBytes_ + 1)
            return Status::TooLong;
        if (!refill())
            break;
    }
    if (failed_)
        return Status::Failed;
    if (begin_ == end_)
        return Status::End;
    const char* base = buffer_.get() + begin_;
    const std::size_t length = end_ - begin_;
    begin_ = end_;
    return takeLine(base, length, line);
}

} // namespace ostrel
