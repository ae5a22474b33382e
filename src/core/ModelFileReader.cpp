// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelFileReader.h"

#include "Messages.h"
#include "ModelSetReader.h"
#include "StreamLineSource.h"

#include <cerrno>
#include <fstream>
#include <memory>
#include <new>
#include <system_error>

namespace ostrel {
namespace {

// Large reads cost fewer calls; a pipe still hands over what it holds at each call.
constexpr std::size_t kFileBufferBytes = 256 * 1024;

std::string cannotOpen(const std::filesystem::path& file, const std::string& reason) {
    return messages::kCannotOpen.text(
        {{"file", ModelFileReader::displayName(file)}, {"reason", reason}});
}

} // namespace

// Only the last component of the path, its UTF-8 bytes copied into a std::string: a file at
// data/set.txt shows as set.txt.
std::string ModelFileReader::displayName(const std::filesystem::path& file) {
    const std::u8string name = file.filename().u8string();
    return std::string(name.begin(), name.end());
}

std::optional<std::string> ModelFileReader::read(const std::filesystem::path& file,
                                                 std::optional<std::size_t> count, ModelSet& set) {
    std::error_code error;
    // The error_code overload does not throw; when the check itself fails it yields false, and the
    // open below reports the cause.
    if (std::filesystem::is_directory(file, error))
        return cannotOpen(file, messages::kIsAFolder.text());
    // Declared before the stream, so it is destroyed after it; the stream's buffer points into it
    // for the whole read.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kFileBufferBytes);
    std::ifstream stream;
    stream.rdbuf()->pubsetbuf(buffer.get(), kFileBufferBytes);
    // Cleared so that an errno left by an earlier call is not reported as the cause of this open.
    errno = 0;
    stream.open(file, std::ios::binary);
    if (!stream.is_open()) {
        // An open that fails without setting errno is told as a missing file.
        const int cause = errno != 0 ? errno : ENOENT;
        return cannotOpen(file, std::generic_category().message(cause));
    }
    return read(stream, displayName(file), count, set);
}

std::optional<std::string> ModelFileReader::read(std::istream& stream, const std::string& name,
                                                 std::optional<std::size_t> count, ModelSet& set) {
    std::optional<ReadError> readError;
    try {
        StreamLineSource source(stream);
        readError = count ? ModelSetReader::readModelSet(source, *count, set)
                          : ModelSetReader::readAllModels(source, set);
    } catch (const std::bad_alloc&) {
        // Taken before the clear so the message can say how many models were read before memory
        // ran out; the set is left empty.
        const std::size_t modelsRead = set.count();
        set.clear();
        return messages::kInFile.text(
            {{"file", name},
             {"message", messages::kOutOfMemory.text({{"models", std::to_string(modelsRead)}})}});
    }
    if (readError)
        return messages::kInFile.text({{"file", name}, {"message", readError->message()}});
    return std::nullopt;
}

} // namespace ostrel
