// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileRange.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace ostrel {
namespace {

// Large reads cost fewer calls, and each takes the file's lock once.
constexpr std::size_t kBufferBytes = 256 * 1024;

// Folds the hash of one buffer's bytes into the digest of those before it.
std::size_t withBuffer(std::size_t digest, std::string_view bytes) {
    return digest ^
           (std::hash<std::string_view>{}(bytes) + 0x9e3779b9U + (digest << 6) + (digest >> 2));
}

} // namespace

FileRange::FileRange(SharedFile& file, std::uint64_t begin, std::uint64_t end, bool digests)
    : file_(file), next_(begin), end_(end), digests_(digests),
      buffer_(std::make_unique_for_overwrite<char[]>(kBufferBytes)) {}

std::size_t FileRange::digestToTheEnd() {
    if (!digests_)
        return 0;
    while (underflow() != traits_type::eof())
        setg(egptr(), egptr(), egptr());
    return digest_;
}

FileRange::int_type FileRange::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (next_ >= end_)
        return traits_type::eof();
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBufferBytes, end_ - next_));
    const std::size_t got = file_.readAt(next_, buffer_.get(), wanted);
    if (got < wanted) {
        endedShort_ = end_ != kToTheEnd;
        end_ = next_ + got;
    }
    next_ += got;
    if (got == 0)
        return traits_type::eof();
    if (digests_)
        digest_ = withBuffer(digest_, {buffer_.get(), got});
    setg(buffer_.get(), buffer_.get(), buffer_.get() + got);
    return traits_type::to_int_type(*gptr());
}

} // namespace ostrel
