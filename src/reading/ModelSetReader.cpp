// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelSetReader.h"

#include "NumericValue.h"
#include "Utf8Text.h"

#include <cmath>
#include <limits>
#include <string>
#include <variant>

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

// K written as at most 15 digits and nothing else, as it mostly is: a whole number the
// double holds exactly, read without the general scan.
std::optional<double> digitsOnly(std::string_view field) {
    if (field.empty() || field.size() > 15)
        return std::nullopt;
    double value = 0.0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10.0 + (c - '0');
    }
    return value;
}

// K as read from its field, or why it is refused.
std::optional<ReadError> readK(std::string_view field, std::size_t lineNumber, double& k) {
    if (const std::optional<double> digits = digitsOnly(field)) {
        k = *digits;
        return std::nullopt;
    }
    if (field.find_first_not_of(" \r") == std::string_view::npos)
        return ReadError{ReadError::Kind::NoKValue, lineNumber};
    const NumberScan scan = scanWholeNumber(field);
    const double value = scan.value + 0.0;
    if (scan.kind != NumberScan::Kind::Number || value < 0.0 || value > Criterion::kLargestCount ||
        value != std::floor(value))
        return ReadError{ReadError::Kind::BadKValue, lineNumber, std::string(field)};
    k = value;
    return std::nullopt;
}

// K from its field, when it is one `criterion` accepts, or why it is refused.
std::optional<ReadError> readAcceptedK(std::string_view field, std::size_t lineNumber,
                                       const Criterion& criterion, double& k) {
    if (auto error = readK(field, lineNumber, k))
        return error;
    if (criterion.acceptsParameters(k))
        return std::nullopt;
    return ReadError{ReadError::Kind::TooManyParameters, lineNumber, std::nullopt,
                     ReadError::Penalty{criterion.name(), criterion.sampleSize(), k,
                                        criterion.observationsBeyondK()}};
}

// The field that `rest` (a separator and what follows it) opens, parted as the window parts
// fields: after a tab it runs to the next tab, after a comma to the next tab or comma.
std::optional<std::string_view> fieldAfter(std::string_view rest) {
    if (rest.empty())
        return std::nullopt;
    const std::string_view field = rest.substr(1);
    return field.substr(0, rest.front() == '\t' ? field.find('\t') : findSeparator(field));
}

// The AIC value of a field already cut from its line, or why it is refused.
std::optional<ReadError> readAic(std::string_view field, std::size_t lineNumber, double& aic) {
    if (field.find(',') != std::string_view::npos)
        return ReadError{ReadError::Kind::CommaInAic, lineNumber, std::string(field)};
    const NumberScan scan = scanWholeNumber(field);
    if (scan.kind == NumberScan::Kind::NoNumber)
        return ReadError{ReadError::Kind::NoAicValue, lineNumber, std::string(field)};
    if (scan.kind == NumberScan::Kind::OutOfRange || std::fabs(scan.value) > kLargestAic)
        return ReadError{ReadError::Kind::AicOutOfRange, lineNumber};
    // "-0" is zero: adding +0 keeps a negative zero out of every later figure.
    aic = scan.value + 0.0;
    return std::nullopt;
}

// Parses a line into `parsed`, whose room is used again from line to line, and adds its model.
std::optional<ReadError> addLine(std::string_view line, std::size_t lineNumber,
                                 ModelSetReader::ParsedLine& parsed, ModelSet& set,
                                 const FieldLayout& fields, const Criterion& criterion) {
    // The window's fields are cut as the window cuts them, without splitting the whole line.
    if (fields.partsAsTheWindow()) {
        if (auto error = ModelSetReader::parseLine(line, lineNumber, parsed))
            return error;
        if (!fields.k) {
            set.add(parsed.name, parsed.aic);
            return std::nullopt;
        }
        const std::optional<std::string_view> kField = fieldAfter(parsed.afterAic);
        if (!kField)
            return ReadError{ReadError::Kind::NoKValue, lineNumber};
        if (auto error = readAcceptedK(*kField, lineNumber, criterion, parsed.k))
            return error;
        set.add(parsed.name, parsed.aic, parsed.k);
        return std::nullopt;
    }
    if (auto error = ModelSetReader::parseLine(line, lineNumber, fields, criterion, parsed))
        return error;
    if (fields.k)
        set.add(parsed.name, parsed.aic, parsed.k);
    else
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
    const std::string_view aicField = *fieldAfter(text.substr(firstSeparator));
    // After a comma the field holds no comma: only a decimal comma or a thousands separator
    // after a tab is refused as such.
    if (auto error = readAic(aicField, lineNumber, entry.aic))
        return error;
    entry.name = Utf8Text::leadingBytes(nameField, ModelSet::kLongestName);
    entry.aicText = aicField;
    entry.afterAic = text.substr(firstSeparator + 1 + aicField.size());
    return std::nullopt;
}

std::optional<ReadError> ModelSetReader::parseLine(std::string_view line, std::size_t lineNumber,
                                                   const FieldLayout& fields,
                                                   const Criterion& criterion, ParsedLine& entry) {
    std::string_view text = line;
    if (!Utf8Text::isAscii(line)) {
        entry.repaired = Utf8Text::repaired(line);
        text = entry.repaired;
    }
    if (!fields.split(text, entry.fields, entry.unquoted))
        return ReadError{ReadError::Kind::UnclosedQuote, lineNumber};
    const std::size_t count = entry.fields.size();
    // The window's lines hold at least two fields; one field is no AIC value, whatever the
    // columns chosen.
    if (fields.aic >= count ||
        (fields.separator == FieldLayout::Separator::TabOrComma && count < 2))
        return ReadError{ReadError::Kind::NoAicValue, lineNumber};
    if (auto error = readAic(entry.fields[fields.aic], lineNumber, entry.aic))
        return error;
    if (fields.k) {
        if (*fields.k >= count)
            return ReadError{ReadError::Kind::NoKValue, lineNumber};
        if (auto error = readAcceptedK(entry.fields[*fields.k], lineNumber, criterion, entry.k))
            return error;
    }
    entry.aicText = entry.fields[fields.aic];
    entry.name = fields.name < count
                     ? Utf8Text::leadingBytes(entry.fields[fields.name], ModelSet::kLongestName)
                     : std::string_view();
    return std::nullopt;
}

namespace {

// The fields of the lines after the header, when there is one, read from `source`; `lines` is
// the number of lines that took. An empty file read whole holds too few models, as it does
// without a header.
std::variant<FieldLayout, ReadError> readLayout(LineSource& source, const ColumnLayout& columns,
                                                bool whole, std::size_t& lines) {
    lines = 0;
    if (!columns.header)
        return columns.withoutHeader();
    std::string line;
    lines = 1;
    const LineSource::Status status = source.nextLine(line);
    if (whole && status == LineSource::Status::End)
        return ReadError{ReadError::Kind::TooFewModels, 0};
    if (auto error = errorFor(status, 1))
        return *error;
    return columns.fromHeader(line);
}

} // namespace

std::optional<ReadError> ModelSetReader::readModelSet(LineSource& source, std::size_t count,
                                                      ModelSet& set, const ColumnLayout& columns) {
    // Grows with the lines actually read, so a huge count costs nothing until the file has it.
    set.clear();
    std::size_t headerLines = 0;
    const auto layout = readLayout(source, columns, false, headerLines);
    if (const auto* error = std::get_if<ReadError>(&layout))
        return *error;
    const FieldLayout& fields = std::get<FieldLayout>(layout);
    std::string line;
    ParsedLine parsed;
    for (std::size_t i = headerLines; i < headerLines + count; ++i) {
        if (auto error = errorFor(source.nextLine(line), i + 1))
            return error;
        if (auto error = addLine(line, i + 1, parsed, set, fields, columns.criterion))
            return error;
    }
    return std::nullopt;
}

ModelSetReader::Part ModelSetReader::readPart(LineSource& source, ModelSet& set,
                                              const FieldLayout& fields,
                                              const Criterion& criterion) {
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
        if ((part.error = addLine(line, lineNumber, parsed, set, fields, criterion)))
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

std::optional<ReadError> ModelSetReader::readAllModels(LineSource& source, ModelSet& set,
                                                       const ColumnLayout& columns) {
    set.clear();
    std::size_t headerLines = 0;
    const auto layout = readLayout(source, columns, true, headerLines);
    if (const auto* error = std::get_if<ReadError>(&layout))
        return *error;
    Part part = readPart(source, set, std::get<FieldLayout>(layout), columns.criterion);
    if (part.error)
        part.error->line += headerLines;
    return joinParts(part, Part{}, set.count());
}

} // namespace ostrel
