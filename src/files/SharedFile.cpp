// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SharedFile.h"

#include <ios>

namespace ostrel {
namespace {

// Large reads cost fewer calls; a pipe still hands over what it holds at each call.
constexpr std::size_t kBufferBytes = 256 * 1024;

// Serves reads by position of one open file to several threads: size and readAt each take the
// mutex, then seek the shared filebuf, so no thread moves the position under another's read. open
// must come first; it gives the filebuf its buffer before any input.
const std::streampos kNoPosition(std::streamoff(-1));

} // namespace

bool SharedFile::open(const std::filesystem::path& file) {
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
    file_.pubsetbuf(buffer_.get(), kBufferBytes);
    return file_.open(file, std::ios::in | std::ios::binary) != nullptr;
}

std::optional<std::uint64_t> SharedFile::size() {
    const std::lock_guard lock(mutex_);
    // This leaves the position at the end, which is harmless because readAt always seeks before
    // reading.
    const std::streampos end = file_.pubseekoff(0, std::ios::end, std::ios::in);
    if (end == kNoPosition)
        return std::nullopt;
    return static_cast<std::uint64_t>(std::streamoff(end));
}

std::size_t SharedFile::readAt(std::uint64_t offset, char* into, std::size_t length) {
    const std::lock_guard lock(mutex_);
    if (file_.pubseekpos(static_cast<std::streamoff>(offset), std::ios::in) == kNoPosition)
        throw std::ios_base::failure("the file could not be positioned");
    // sgetn stops only at length bytes or at the end of the file, so a short count means the file
    // ended.
    return static_cast<std::size_t>(file_.sgetn(into, static_cast<std::streamsize>(length)));
}

} // namespace ostrel
