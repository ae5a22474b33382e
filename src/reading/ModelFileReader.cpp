// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelFileReader.h"

#include "Messages.h"
#include "ModelSetReader.h"
#include "StreamLineSource.h"
#include "WorkerThreads.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <new>
#include <system_error>

namespace ostrel {
namespace {

// Large reads cost fewer calls; a pipe still hands over what it holds at each call.
constexpr std::size_t kFileBufferBytes = 256 * 1024;

// The buffer is installed before the file is opened and must outlive the stream, which reads into
// it; binary mode keeps every byte, so offsets found by secondHalfStart match those the halves
// seek to.
void openForReading(std::ifstream& stream, const std::filesystem::path& file, char* buffer) {
    stream.rdbuf()->pubsetbuf(buffer, kFileBufferBytes);
    stream.open(file, std::ios::binary);
}

// Where the second half of the file starts: just past the first line end at or after its
// middle, or 0 when there is none.
std::size_t secondHalfStart(const std::filesystem::path& file, std::size_t size) {
    // This opens its own stream, so the caller's stream position is untouched.
    std::ifstream stream(file, std::ios::binary);
    std::size_t position = size / 2;
    stream.seekg(static_cast<std::streamoff>(position));
    std::array<char, 4096> chunk;
    // A short last read fails the stream but still sets gcount, so the file's final bytes are
    // searched before the loop ends. Example: size 1000, so the search starts at 500; a line end
    // at offset 30 of the first chunk gives 531.
    while (stream) {
        stream.read(chunk.data(), chunk.size());
        const auto got = static_cast<std::size_t>(stream.gcount());
        if (const auto* end = static_cast<const char*>(std::memchr(chunk.data(), '\n', got)))
            return position + static_cast<std::size_t>(end - chunk.data()) + 1;
        position += got;
    }
    return 0;
}

// One half of a file, read into its own set on the calling thread.
struct HalfRead {
    // Each member is written only by run on its own thread; the caller reads them after both
    // halves finish.
    ModelSet set;
    ModelSetReader::Part part;
    std::exception_ptr failure;

    void run(const std::filesystem::path& file, std::size_t start, std::size_t length,
             const ColumnLayout& columns) {
        try {
            // Each half has its own buffer and stream, so the two threads share only the path and
            // the layout.
            const auto buffer = std::make_unique_for_overwrite<char[]>(kFileBufferBytes);
            std::ifstream stream;
            openForReading(stream, file, buffer.get());
            stream.seekg(static_cast<std::streamoff>(start));
            StreamLineSource source(stream, length, start == 0);
            // The layout comes from the options alone, since readInHalves never splits a file that
            // has a header.
            part =
                ModelSetReader::readPart(source, set, columns.withoutHeader(), columns.criterion);
        } catch (...) {
            // Every exception, including running out of memory, is kept here rather than leaving
            // the thread; the caller then falls back to one pass.
            failure = std::current_exception();
        }
    }
};

// A large regular file is read as two halves at once, parted at a line end; the halves' verdicts
// joined are those of one pass. Nothing when that cannot be done (no second thread, memory
// running out, a header line whose columns both halves would need first): the caller then
// reads the file in one pass.
std::optional<std::optional<ReadError>> readInHalves(const std::filesystem::path& file,
                                                     const ColumnLayout& columns,
                                                     std::uintmax_t splitBytes, ModelSet& set) {
    // The outer nothing means "read it in one pass"; an inner nothing means the halves read
    // without fault.
    if (WorkerThreads::available() < 2)
        return std::nullopt;
    std::error_code error;
    // A header line must be read before either half knows its columns, and only a regular file has
    // a size and can seek.
    if (columns.header || !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size < splitBytes)
        return std::nullopt;
    const std::size_t split = secondHalfStart(file, static_cast<std::size_t>(size));
    // When the only line end is the last byte, split equals size and the second half would be
    // empty.
    if (split == 0 || split >= size)
        return std::nullopt;
    HalfRead first;
    HalfRead second;
    WorkerThreads::runTwo([&] { first.run(file, 0, split, columns); },
                          [&] { second.run(file, split, static_cast<std::size_t>(-1), columns); });
    if (first.failure || second.failure)
        return std::nullopt;
    set = std::move(first.set);
    // Joining can run out of memory; the cleared set then goes to the one-pass read, which reports
    // the shortage itself.
    try {
        set.append(std::move(second.set));
    } catch (const std::bad_alloc&) {
        set.clear();
        return std::nullopt;
    }
    // The second half's line numbers are shifted by the first half's line count, and the model
    // count is checked over both halves together.
    return ModelSetReader::joinParts(first.part, second.part, set.count());
}

ModelFileReader::Failure cannotOpen(const std::filesystem::path& file, const std::string& reason) {
    return {messages::kCannotOpen.text(
        {{"file", ModelFileReader::displayName(file)}, {"reason", reason}})};
}

std::optional<ModelFileReader::Failure> failure(const std::string& name,
                                                const std::optional<ReadError>& readError) {
    if (readError)
        return ModelFileReader::Failure{
            messages::kInFile.text({{"file", name}, {"message", readError->message()}}),
            readError->isUsageError()};
    return std::nullopt;
}

// The string-returning overloads drop usageError and keep only the message.
std::optional<std::string> messageOf(const std::optional<ModelFileReader::Failure>& failure) {
    if (failure)
        return failure->message;
    return std::nullopt;
}

} // namespace

std::string ModelFileReader::displayName(const std::filesystem::path& file) {
    // Only the last path component is shown; its UTF-8 bytes are copied as they are.
    const std::u8string name = file.filename().u8string();
    return std::string(name.begin(), name.end());
}

std::optional<std::string> ModelFileReader::read(const std::filesystem::path& file,
                                                 std::optional<std::size_t> count, ModelSet& set,
                                                 std::uintmax_t splitBytes) {
    return messageOf(read(file, count, ColumnLayout{}, set, splitBytes));
}

std::optional<std::string> ModelFileReader::read(std::istream& stream, const std::string& name,
                                                 std::optional<std::size_t> count, ModelSet& set) {
    return messageOf(read(stream, name, count, ColumnLayout{}, set));
}

std::optional<ModelFileReader::Failure>
ModelFileReader::read(const std::filesystem::path& file, std::optional<std::size_t> count,
                      const ColumnLayout& columns, ModelSet& set, std::uintmax_t splitBytes) {
    std::error_code error;
    // A folder is refused with its own reason before any open is tried.
    if (std::filesystem::is_directory(file, error))
        return cannotOpen(file, messages::kIsAFolder.text());
    const auto buffer = std::make_unique_for_overwrite<char[]>(kFileBufferBytes);
    std::ifstream stream;
    // errno is cleared so that a value left over from an earlier call is never reported; an open
    // that fails without setting errno is reported as a missing file.
    errno = 0;
    openForReading(stream, file, buffer.get());
    if (!stream.is_open()) {
        const int cause = errno != 0 ? errno : ENOENT;
        return cannotOpen(file, std::generic_category().message(cause));
    }
    // Only a whole-file read is split; a counted read stops after count lines, so it stays in one
    // pass.
    if (!count) {
        if (const auto verdict = readInHalves(file, columns, splitBytes, set))
            return failure(displayName(file), *verdict);
        // The one-pass read below starts from an empty set, and the stream opened above is still
        // at its start because the halves used streams of their own.
        set.clear();
    }
    return read(stream, displayName(file), count, columns, set);
}

std::optional<ModelFileReader::Failure> ModelFileReader::read(std::istream& stream,
                                                              const std::string& name,
                                                              std::optional<std::size_t> count,
                                                              const ColumnLayout& columns,
                                                              ModelSet& set) {
    std::optional<ReadError> readError;
    try {
        StreamLineSource source(stream);
        readError = count ? ModelSetReader::readModelSet(source, *count, set, columns)
                          : ModelSetReader::readAllModels(source, set, columns);
    } catch (const std::bad_alloc&) {
        // The count is taken before clearing, so the message can say how many models fitted before
        // memory ran out.
        const std::size_t modelsRead = set.count();
        set.clear();
        return Failure{messages::kInFile.text(
            {{"file", name},
             {"message", messages::kOutOfMemory.text({{"models", std::to_string(modelsRead)}})}})};
    }
    return failure(name, readError);
}

std::optional<std::string> ModelFileReader::readRegularFile(const std::filesystem::path& file,
                                                            std::size_t count, ModelSet& set) {
    std::error_code error;
    // With an error_code, status does not throw; a missing path or a folder passes on to read,
    // which gives it its own message.
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status))
        return cannotOpen(file, messages::kNotARegularFile.text()).message;
    return read(file, count, set);
}

} // namespace ostrel
