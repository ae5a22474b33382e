// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"
#include "reading/ColumnLayout.h"
#include "reading/ModelCells.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <variant>

namespace ostrel {

// Reads a model-set file, or a stream such as standard input, into a ModelSet. A file is opened
// once, and pipes, FIFOs and terminals are read in one pass, as they come; a large regular file
// read whole is read as two halves at once from the one open file, with the same outcome. A
// regular file that changes while it is read is refused rather than read partly as it was and
// partly as it became. Every failure, from a missing permission to a refused line or memory
// running out, comes back as a message for the user that names the file.
class ModelFileReader {
public:
    // Below this size a file is read on one core: a second thread would cost more than it saves.
    static constexpr std::uintmax_t kSplitReadBytes = 1024 * 1024;

    // A stream already open, such as standard input, and the name it goes by in messages.
    struct OpenStream {
        std::istream& stream;
        std::string name;
    };
    using Input = std::variant<std::filesystem::path, OpenStream>;

    struct Options {
        // Exactly this many models, after the header when there is one; every line without it.
        std::optional<std::size_t> count{};
        ColumnLayout columns{};
        // Whether a named pipe, a device or a socket is refused without being opened, as the
        // window refuses them: opening or reading one may wait for ever.
        bool regularFilesOnly = false;
        // A file read whole of this size or more is read in two halves when two threads are
        // available; tests give a small size to reach that with small files.
        std::uintmax_t splitBytes = kSplitReadBytes;
        // A file modified just before it is read is read again after this pause and compared:
        // a write held up between the two readings, its thread waiting for a busy processor,
        // would leave them alike, and the pause gives it the processor. A caller that alone
        // writes the file, as the fuzzer does, needs none.
        std::chrono::milliseconds pauseBeforeRereading{50};
    };

    // Why the input was not read: the message, and whether the fault lies in the options (a
    // column the header lacks) rather than in the input.
    struct Failure {
        std::string message;
        bool usageError = false;
        // What refused a line or the header, when that is what refused the input.
        std::optional<ReadError> refusal{};
    };

    // The models read, or why there are none.
    using Result = std::variant<ModelSet, Failure>;

    // The cells of the columns that options.columns reads besides the name and the value go
    // into `cells`, which must be given when it reads any; such a file is read in one pass.
    static Result read(const Input& input, const Options& options, ModelCells* cells = nullptr);

    // The name shown for a file in messages and on the report's file line, its control
    // characters shown as U+FFFD: a name may hold an escape sequence that would act on a
    // terminal.
    static std::string displayName(const std::filesystem::path& file);
};

} // namespace ostrel
