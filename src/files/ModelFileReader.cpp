// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ModelFileReader.h"

#include "files/FileRange.h"
#include "files/SharedFile.h"
#include "files/StreamLineSource.h"
#include "messages/Messages.h"
#include "model/WorkerThreads.h"
#include "reading/ModelSetReader.h"
#include "text/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <ios>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace ostrel {
namespace {

using Failure = ModelFileReader::Failure;
using Options = ModelFileReader::Options;

Failure cannotOpen(const std::filesystem::path& file, const std::string& reason) {
    return {messages::kCannotOpen.text(
        {{"file", ModelFileReader::displayName(file)}, {"reason", reason}})};
}

Failure inFile(const std::string& name, const std::string& message, bool usageError = false) {
    return {messages::kInFile.text({{"file", name}, {"message", message}}), usageError};
}

std::optional<Failure> failure(const std::string& name, const std::optional<ReadError>& readError) {
    if (readError) {
        Failure refused = inFile(name, readError->message(), readError->isUsageError());
        refused.refusal = readError;
        return refused;
    }
    return std::nullopt;
}

ModelFileReader::Result outcome(std::optional<Failure> failure, ModelSet& set) {
    if (failure)
        return *std::move(failure);
    return std::move(set);
}

// Memory ran out while `set` was read: what was read is dropped.
Failure outOfMemory(const std::string& name, ModelSet& set, ModelCells* cells) {
    const std::size_t modelsRead = set.count();
    set.clear();
    if (cells)
        *cells = {};
    return inFile(name, messages::kOutOfMemory.text({{"models", std::to_string(modelsRead)}}));
}

// Reads the lines of `stream` in one pass into `set`. Memory running out is a refusal like any
// other.
std::optional<Failure> readInOnePass(std::istream& stream, const std::string& name,
                                     const Options& options, ModelSet& set, ModelCells* cells) {
    std::optional<ReadError> readError;
    try {
        StreamLineSource source(stream);
        readError =
            options.count
                ? ModelSetReader::readModelSet(source, *options.count, set, options.columns, cells)
                : ModelSetReader::readAllModels(source, set, options.columns, cells);
    } catch (const std::bad_alloc&) {
        return outOfMemory(name, set, cells);
    }
    return failure(name, readError);
}

// A stream that can only be read in order, such as a pipe.
ModelFileReader::Result readStream(std::istream& stream, const std::string& name,
                                   const Options& options, ModelCells* cells) {
    ModelSet set;
    return outcome(readInOnePass(stream, name, options, set, cells), set);
}

// A write stamps the file's modification time as it starts, not as it ends: a file modified
// less than this before it is opened may still be being written. The margin is far longer than a
// write of a model file lasts, and than the two seconds of the coarsest times kept (FAT's).
constexpr std::chrono::seconds kWriteMargin{5};

// What tells that a regular file changed while it was read: its size, taken from the open file,
// and the modification time of the file its name stands for.
struct FileState {
    std::optional<std::uint64_t> size;
    std::optional<std::filesystem::file_time_type> modified;

    static FileState of(SharedFile& opened, const std::filesystem::path& file) {
        std::error_code error;
        const std::filesystem::file_time_type modified =
            std::filesystem::last_write_time(file, error);
        return {opened.size(), error ? std::nullopt : std::optional(modified)};
    }

    // Whether a write may have been under way when the state was taken, just now: one that
    // starts later changes the time, but one already under way has stamped it and may still
    // be copying bytes, before and behind where the reading reads.
    bool mayBeBeingWritten() const {
        return !modified ||
               *modified > std::filesystem::file_time_type::clock::now() - kWriteMargin;
    }

    bool operator==(const FileState&) const = default;
};

// A range of the file that a reading read, and the digest of the bytes it read there.
struct RangeRead {
    std::uint64_t begin;
    std::uint64_t end;
    std::size_t digest;
};

// Whether the ranges read again, after `pause`, give the bytes they gave. A write under way when
// the file was first read has gone on since, so it has changed some of them.
bool readsAlikeAgain(SharedFile& file, const std::vector<RangeRead>& ranges,
                     std::chrono::milliseconds pause) {
    std::this_thread::sleep_for(pause);
    return std::ranges::all_of(ranges, [&](const RangeRead& range) {
        return FileRange(file, range.begin, range.end, true).digestToTheEnd() == range.digest;
    });
}

// Where the second half of the file starts: just past the first line end at or after its
// middle; nothing when there is none before the file's last byte.
std::optional<std::uint64_t> secondHalfStart(SharedFile& file, std::uint64_t size) {
    std::array<char, 4096> chunk;
    for (std::uint64_t position = size / 2; position < size;) {
        const std::size_t got = file.readAt(position, chunk.data(), chunk.size());
        if (got == 0)
            break;
        if (const auto* end = static_cast<const char*>(std::memchr(chunk.data(), '\n', got))) {
            const std::uint64_t start =
                position + static_cast<std::uint64_t>(end - chunk.data()) + 1;
            return start < size ? std::optional(start) : std::nullopt;
        }
        position += got;
    }
    return std::nullopt;
}

// One half of a file, read into its own set on the calling thread; with `digests`, every byte of
// the half is read, past a refused line too, into the digest.
struct HalfRead {
    ModelSet set;
    ModelSetReader::Part part;
    bool endedShort = false;
    RangeRead range{};
    std::exception_ptr failure;

    void run(SharedFile& file, std::uint64_t begin, std::uint64_t end, const ColumnLayout& columns,
             bool digests) {
        try {
            FileRange bytes(file, begin, end, digests);
            std::istream stream(&bytes);
            StreamLineSource source(stream, StreamLineSource::kDefaultMaxLineBytes, begin == 0);
            part = ModelSetReader::readPart(source, set, columns.withoutHeader(), columns.criterion,
                                            nullptr, begin == 0);
            range = {begin, end, bytes.digestToTheEnd()};
            endedShort = bytes.endedShort();
        } catch (...) {
            failure = std::current_exception();
        }
    }
};

// What reading a regular file in halves gave: the verdict on its lines, whether a half ended
// before its end, and the halves' ranges.
struct HalvesRead {
    std::optional<ReadError> error;
    bool endedShort = false;
    std::vector<RangeRead> ranges;
};

// A large file read whole is read as two halves at once, parted at a line end; the halves'
// verdicts joined are those of one pass. Nothing when that cannot be done (no second thread,
// memory running out, a header line whose columns both halves would need first, cells read
// beside the models): the caller then reads the file in one pass.
std::optional<HalvesRead> readInHalves(SharedFile& file, std::uint64_t size, const Options& options,
                                       bool digests, ModelSet& set) {
    if (options.count || options.columns.header || options.columns.readsCells() ||
        size < options.splitBytes || WorkerThreads::available() < 2)
        return std::nullopt;
    std::optional<std::uint64_t> split;
    try {
        split = secondHalfStart(file, size);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!split)
        return std::nullopt;
    HalfRead first;
    HalfRead second;
    WorkerThreads::runTwo([&] { first.run(file, 0, *split, options.columns, digests); },
                          [&] { second.run(file, *split, size, options.columns, digests); });
    if (first.failure || second.failure)
        return std::nullopt;
    set = std::move(first.set);
    try {
        set.append(std::move(second.set));
    } catch (const std::bad_alloc&) {
        set.clear();
        return std::nullopt;
    }
    return HalvesRead{ModelSetReader::joinParts(first.part, second.part, set.count()),
                      first.endedShort || second.endedShort,
                      {first.range, second.range}};
}

// A regular file, every byte of it from the one open file: in halves when that can be done,
// else in one pass.
//
// What was read may be partly the file before and partly the file after a write: whatever it
// gave, a verdict or models, it is not the file's, and the file is refused as changed. A write
// that starts while the file is read changes its modification time or size. One already under
// way when the reading starts has stamped the time before, so it changes neither: the file is
// then read twice, its bytes' digests compared, and refused when they differ. That second
// reading is spent only on a file modified within kWriteMargin.
ModelFileReader::Result readRegularFile(SharedFile& opened, const std::filesystem::path& file,
                                        const FileState& before, const Options& options,
                                        ModelCells* cells) {
    const std::string name = ModelFileReader::displayName(file);
    const bool digests = before.mayBeBeingWritten();
    ModelSet set;
    std::optional<Failure> refusal;
    bool endedShort = false;
    std::vector<RangeRead> ranges;
    try {
        if (auto halves = readInHalves(opened, *before.size, options, digests, set)) {
            refusal = failure(name, halves->error);
            endedShort = halves->endedShort;
            ranges = std::move(halves->ranges);
        } else {
            FileRange range(opened, 0, FileRange::kToTheEnd, digests);
            std::istream stream(&range);
            refusal = readInOnePass(stream, name, options, set, cells);
            ranges = {{0, FileRange::kToTheEnd, range.digestToTheEnd()}};
        }
        if (endedShort || FileState::of(opened, file) != before ||
            (digests && !readsAlikeAgain(opened, ranges, options.pauseBeforeRereading)))
            return inFile(name, messages::kChangedWhileRead.text());
    } catch (const std::bad_alloc&) {
        // A range's buffer too may be more than the memory left.
        return outOfMemory(name, set, cells);
    } catch (const std::ios_base::failure&) {
        // Bytes left unread, or not read again, leave the reading unchecked.
        return inFile(name, messages::kChangedWhileRead.text());
    }
    return outcome(std::move(refusal), set);
}

} // namespace

std::string ModelFileReader::displayName(const std::filesystem::path& file) {
    const std::u8string name = file.filename().u8string();
    return Utf8Text::withoutControls(std::string(name.begin(), name.end()));
}

ModelFileReader::Result ModelFileReader::read(const Input& input, const Options& options,
                                              ModelCells* cells) {
    if (const auto* open = std::get_if<OpenStream>(&input))
        return readStream(open->stream, open->name, options, cells);
    const std::filesystem::path& file = std::get<std::filesystem::path>(input);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::filesystem::is_directory(status))
        return cannotOpen(file, messages::kIsAFolder.text());
    const bool regular = std::filesystem::is_regular_file(status);
    if (options.regularFilesOnly && std::filesystem::exists(status) && !regular)
        return cannotOpen(file, messages::kNotARegularFile.text());
    SharedFile opened;
    errno = 0;
    if (!opened.open(file)) {
        const int cause = errno != 0 ? errno : ENOENT;
        return cannotOpen(file, std::generic_category().message(cause));
    }
    if (regular) {
        const FileState before = FileState::of(opened, file);
        if (before.size)
            return readRegularFile(opened, file, before, options, cells);
    }
    std::istream stream(&opened.inOrder());
    return readStream(stream, displayName(file), options, cells);
}

} // namespace ostrel
