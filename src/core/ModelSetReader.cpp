// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelSetReader.h"

#include "NumericValue.h"
#include "Utf8Text.h"

#include <cmath>
#include <limits>
#include <string>

namespace ostrel {
namespace {

// Beyond this, the difference of two values could overflow to infinity.
constexpr double kLargestAic = std::numeric_limits<double>::max() / 2;

std::optional<ReadError> errorFor(LineSource::Status status, std::size_t lineNumber) {
    switch (status) {
    case LineSource::Status::Line:
        return std::nullopt;
    case LineSource::Status::End:
        return ReadError{ReadError::Kind::MissingLine, lineNumber};
    case LineSource::Status::TooLong:
        return ReadError{ReadError::Kind::LineTooLong, lineNumber};
    case LineSource::Status::Failed:
        return ReadError{ReadError::Kind::ReadFailed, lineNumber};
    }
    return ReadError{ReadError::Kind::ReadFailed, lineNumber};
}

void finish(ModelSet& set) {
    set.count = set.models.size();
}

} // namespace

std::optional<ReadError> ModelSetReader::parseLine(std::string_view line, std::size_t lineNumber,
                                                   ModelEntry& entry) {
    // Most files are plain ASCII, which needs no repair and no copy.
    std::string repaired;
    std::string_view text = line;
    if (!Utf8Text::isAscii(line)) {
        repaired = Utf8Text::repaired(line);
        text = repaired;
    }
    // After a tab the AIC field runs to the next tab, so a comma in it is a decimal comma or a
    // thousands separator; after a comma, as in a comma-separated file, a comma ends it.
    const std::size_t firstSeparator = text.find_first_of("\t,");
    if (firstSeparator == std::string_view::npos)
        return ReadError{ReadError::Kind::NoAicValue, lineNumber};
    const std::string_view nameField = text.substr(0, firstSeparator);
    const bool afterTab = text[firstSeparator] == '\t';
    std::string_view aicField = text.substr(firstSeparator + 1);
    aicField = aicField.substr(0, aicField.find_first_of(afterTab ? "\t" : "\t,"));
    if (afterTab && aicField.find(',') != std::string_view::npos)
        return ReadError{ReadError::Kind::CommaInAic, lineNumber, std::string(aicField)};

    const NumberScan scan = scanWholeNumber(aicField);
    if (scan.kind == NumberScan::Kind::NoNumber)
        return ReadError{ReadError::Kind::NoAicValue, lineNumber, std::string(aicField)};
    if (scan.kind == NumberScan::Kind::OutOfRange || std::fabs(scan.value) > kLargestAic)
        return ReadError{ReadError::Kind::AicOutOfRange, lineNumber};

    entry.name = Utf8Text::leading(nameField, kNameLength);
    entry.aicText = aicField;
    // "-0" is zero: adding +0 keeps a negative zero out of every later figure.
    entry.aic = scan.value + 0.0;
    return std::nullopt;
}

std::optional<ReadError> ModelSetReader::readModelSet(LineSource& source, std::size_t count,
                                                      ModelSet& set) {
    // Grows with the lines actually read, so a huge count costs nothing until the file has it.
    set.models.clear();
    std::string line;
    for (std::size_t i = 0; i < count; ++i) {
        if (auto error = errorFor(source.nextLine(line), i + 1))
            return error;
        if (auto error = parseLine(line, i + 1, set.models.emplace_back()))
            return error;
    }
    finish(set);
    return std::nullopt;
}

std::optional<ReadError> ModelSetReader::readAllModels(LineSource& source, ModelSet& set) {
    set.models.clear();
    std::string line;
    std::size_t lineNumber = 0;
    // Empty lines are only an error when a model follows them.
    std::size_t firstPendingEmpty = 0;
    for (;;) {
        const LineSource::Status status = source.nextLine(line);
        ++lineNumber;
        if (status == LineSource::Status::End)
            break;
        if (auto error = errorFor(status, lineNumber))
            return error;
        if (line.empty()) {
            if (firstPendingEmpty == 0)
                firstPendingEmpty = lineNumber;
            continue;
        }
        if (firstPendingEmpty != 0)
            return ReadError{ReadError::Kind::NoAicValue, firstPendingEmpty};
        if (auto error = parseLine(line, lineNumber, set.models.emplace_back()))
            return error;
    }
    if (set.models.size() < 2)
        return ReadError{ReadError::Kind::TooFewModels, 0};
    finish(set);
    return std::nullopt;
}

} // namespace ostrel
