// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>

namespace ostrel {

// A file opened once for reading, which every part of the reading takes its bytes from: a file
// that another replaces under its name while it is read is read whole from the file opened,
// never partly from the other. Reads by position may come from several threads at once.
class SharedFile {
public:
    // Opens `file` in binary; false when it cannot be, errno telling why.
    bool open(const std::filesystem::path& file);

    // The open file's size now; nothing for a file that cannot be positioned, such as a pipe.
    std::optional<std::uint64_t> size();

    // Reads up to `length` bytes from `offset` into `into`: fewer only where the file ends. An
    // input error throws std::ios_base::failure.
    std::size_t readAt(std::uint64_t offset, char* into, std::size_t length);

    // The open file from its start, for a file that can only be read in order.
    std::streambuf& inOrder() { return file_; }

private:
    // Left uninitialised, and untouched by reads by position of its size or more.
    std::unique_ptr<char[]> buffer_;
    std::filebuf file_;
    std::mutex mutex_;
};

} // namespace ostrel
