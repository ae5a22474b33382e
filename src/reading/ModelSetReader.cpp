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

// A tab and a comma separate fields alike. A plain loop: find_first_of would search its set of
// two characters anew for every character of the line.
std::size_t findSeparator(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t' || text[i] == ',')
            return i;
    }
    return std::string_view::npos;
}

// Parses a line into `parsed`, whose room is used again from line to line, and adds its model.
std::optional<ReadError> addLine(std::string_view line, std::size_t lineNumber,
                                 ModelSetReader::ParsedLine& parsed, ModelSet& set) {
    if (auto error = ModelSetReader::parseLine(line, lineNumber, parsed))
        return error;
    set.add(parsed.name, parsed.aic);
    return std::nullopt;
}

} // namespace

std::optional<ReadError> ModelSetReader::parseLine(std::string_view line, std::size_t lineNumber,
                                                   ParsedLine& entry) {
    // Most files are plain ASCII, which needs no repair and no copy.
    const bool ascii = Utf8Text::isAscii(line);
    std::string_view text = line;
    if (!ascii) {
        entry.repaired = Utf8Text::repaired(line);
        text = entry.repaired;
    }
    // After a tab the AIC field runs to the next tab, so a comma in it is a decimal comma or a
    // thousands separator; after a comma, as in a comma-separated file, a comma ends it.
    const std::size_t firstSeparator = findSeparator(text);
    if (firstSeparator == std::string_view::npos)
        return ReadError{ReadError::Kind::NoAicValue, lineNumber};
    const std::string_view nameField = text.substr(0, firstSeparator);
    const bool afterTab = text[firstSeparator] == '\t';
    std::string_view aicField = text.substr(firstSeparator + 1);
    aicField = aicField.substr(0, afterTab ? aicField.find('\t') : findSeparator(aicField));
    if (afterTab && aicField.find(',') != std::string_view::npos)
        return ReadError{ReadError::Kind::CommaInAic, lineNumber, std::string(aicField)};

    const NumberScan scan = scanWholeNumber(aicField);
    if (scan.kind == NumberScan::Kind::NoNumber)
        return ReadError{ReadError::Kind::NoAicValue, lineNumber, std::string(aicField)};
    if (scan.kind == NumberScan::Kind::OutOfRange || std::fabs(scan.value) > kLargestAic)
        return ReadError{ReadError::Kind::AicOutOfRange, lineNumber};

    // In ASCII every byte is a character.
    entry.name =
        ascii ? nameField.substr(0, kNameLength) : Utf8Text::leading(nameField, kNameLength);
    entry.aicText = aicField;
    // "-0" is zero: adding +0 keeps a negative zero out of every later figure.
    entry.aic = scan.value + 0.0;
    return std::nullopt;
}

std::optional<ReadError> ModelSetReader::readModelSet(LineSource& source, std::size_t count,
                                                      ModelSet& set) {
    // Grows with the lines actually read, so a huge count costs nothing until the file has it.
    set.clear();
    std::string line;
    ParsedLine parsed;
    for (std::size_t i = 0; i < count; ++i) {
        if (auto error = errorFor(source.nextLine(line), i + 1))
            return error;
        if (auto error = addLine(line, i + 1, parsed, set))
            return error;
    }
    return std::nullopt;
}

ModelSetReader::Part ModelSetReader::readPart(LineSource& source, ModelSet& set) {
    Part part;
    std::string line;
    ParsedLine parsed;
    bool opened = false;
    for (;;) {
        const LineSource::Status status = source.nextLine(line);
        if (!opened && !(status == LineSource::Status::Line && line.empty())) {
            opened = true;
            part.opensWithText = status == LineSource::Status::Line;
        }
        if (status == LineSource::Status::End)
            return part;
        const std::size_t lineNumber = ++part.lines;
        if ((part.error = errorFor(status, lineNumber)))
            return part;
        // Empty lines are only an error when a model follows them.
        if (line.empty()) {
            if (part.firstPendingEmpty == 0)
                part.firstPendingEmpty = lineNumber;
            continue;
        }
        if (part.firstPendingEmpty != 0) {
            part.error = ReadError{ReadError::Kind::NoAicValue, part.firstPendingEmpty};
            return part;
        }
        if ((part.error = addLine(line, lineNumber, parsed, set)))
            return part;
    }
}

std::optional<ReadError> ModelSetReader::joinParts(const Part& first, const Part& second,
                                                   std::size_t models) {
    if (first.error)
        return first.error;
    // Text after the first part's closing empty lines refuses the first of them, whatever the
    // text is; what the second part found is then never reached.
    if (first.firstPendingEmpty != 0 && second.opensWithText)
        return ReadError{ReadError::Kind::NoAicValue, first.firstPendingEmpty};
    if (std::optional<ReadError> error = second.error) {
        error->line += first.lines;
        return error;
    }
    if (models < 2)
        return ReadError{ReadError::Kind::TooFewModels, 0};
    return std::nullopt;
}

std::optional<ReadError> ModelSetReader::readAllModels(LineSource& source, ModelSet& set) {
    set.clear();
    const Part part = readPart(source, set);
    return joinParts(part, Part{}, set.count());
}

} // namespace ostrel
