// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelFileReader.h"

#include "Messages.h"
#include "ModelSetReader.h"
#include "StreamLineSource.h"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

namespace ostrel {
namespace {

// Counts the lines ahead so the models can be stored without regrowing, which for a million
// models halves the memory touched. Stops early at a stretch too long to be a line, which the
// reader refuses anyway; the stream is rewound afterwards.
std::size_t countLinesAhead(std::istream& stream) {
    constexpr std::size_t kChunkBytes = 64 * 1024;
    constexpr std::size_t kMostLines = std::size_t{1} << 24;
    std::vector<char> chunk(kChunkBytes);
    std::size_t lines = 0;
    std::size_t sinceNewline = 0;
    while (lines < kMostLines && sinceNewline <= StreamLineSource::kDefaultMaxLineBytes + 2) {
        stream.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(stream.gcount());
        if (got == 0)
            break;
        for (std::size_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n') {
                ++lines;
                sinceNewline = 0;
            } else {
                ++sinceNewline;
            }
        }
    }
    stream.clear();
    stream.seekg(0);
    return lines + 1;
}

std::string cannotOpen(const std::filesystem::path& file, const std::string& reason) {
    return messages::kCannotOpen.text(
        {{"file", ModelFileReader::displayName(file)}, {"reason", reason}});
}

} // namespace

std::string ModelFileReader::displayName(const std::filesystem::path& file) {
    const std::u8string name = file.filename().u8string();
    return std::string(name.begin(), name.end());
}

std::optional<std::string> ModelFileReader::read(const std::filesystem::path& file,
                                                 std::optional<std::size_t> count, ModelSet& set) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        return cannotOpen(file, messages::kIsAFolder.text());
    errno = 0;
    std::ifstream stream(file, std::ios::binary);
    if (!stream.is_open()) {
        const int cause = errno != 0 ? errno : ENOENT;
        return cannotOpen(file, std::generic_category().message(cause));
    }
    if (!count)
        set.models.reserve(countLinesAhead(stream));
    StreamLineSource source(stream);
    const std::optional<ReadError> readError =
        count ? ModelSetReader::readModelSet(source, *count, set)
              : ModelSetReader::readAllModels(source, set);
    if (readError)
        return messages::kInFile.text(
            {{"file", displayName(file)}, {"message", readError->message()}});
    return std::nullopt;
}

} // namespace ostrel
