// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColumnLayout.h"
#include "ModelSet.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>

namespace ostrel {

// Opens a model-set file and reads it into a ModelSet in one pass, so pipes, FIFOs and terminals
// read as files do; a large regular file read whole is read as two halves at once, with the same
// outcome. Every failure, from a missing permission to a refused line or memory running
// out, comes back as a message for the user that names the file.
class ModelFileReader {
public:
    // Below this size a file is read on one core: a second thread would cost more than it saves.
    static constexpr std::uintmax_t kSplitReadBytes = 1024 * 1024;

    // Why a file was not read: the message, and whether the fault lies in the options (a
    // column the header lacks) rather than in the file.
    struct Failure {
        std::string message;
        bool usageError = false;
    };

    // Reads exactly `count` models, or every line when no count is given. Returns the message
    // on failure, nothing on success. A file read whole of `splitBytes` or more is read in two
    // halves when two threads are available; tests pass a small size to reach that with small
    // files.
    static std::optional<std::string> read(const std::filesystem::path& file,
                                           std::optional<std::size_t> count, ModelSet& set,
                                           std::uintmax_t splitBytes = kSplitReadBytes);

    // The same with the columns of `columns`.
    static std::optional<Failure> read(const std::filesystem::path& file,
                                       std::optional<std::size_t> count,
                                       const ColumnLayout& columns, ModelSet& set,
                                       std::uintmax_t splitBytes = kSplitReadBytes);

    // The same for the window, which reads regular files only: a named pipe, a device or a
    // socket is refused without being opened, since reading one may wait for ever.
    static std::optional<std::string> readRegularFile(const std::filesystem::path& file,
                                                      std::size_t count, ModelSet& set);

    // The same from a stream already open, such as standard input, named `name` in messages.
    static std::optional<std::string> read(std::istream& stream, const std::string& name,
                                           std::optional<std::size_t> count, ModelSet& set);
    static std::optional<Failure> read(std::istream& stream, const std::string& name,
                                       std::optional<std::size_t> count,
                                       const ColumnLayout& columns, ModelSet& set);

    // The name shown for a file in messages and on the report's file line.
    static std::string displayName(const std::filesystem::path& file);
};

} // namespace ostrel
