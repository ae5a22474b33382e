// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/ModelSetReader.h"

#include "text/NumericValue.h"
#include "text/Utf8Text.h"

#include <algorithm>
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

// A number as the scan reads it: the field itself, or under a decimal comma the field written
// with a point (into `room` when it holds a comma); nothing when a decimal comma is read and it
// holds a point, which would be a thousands separator or a slip.
std::optional<std::string_view> writtenWithPoint(std::string_view field, bool decimalComma,
                                                 std::string& room) {
    if (!decimalComma)
        return field;
    if (field.find('.') != std::string_view::npos)
        return std::nullopt;
    if (field.find(',') == std::string_view::npos)
        return field;
    room.assign(field);
    std::replace(room.begin(), room.end(), ',', '.');
    return room;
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

// Each model's number of observations n from its field, or why it is refused; with a decimal
// comma `room` may hold it written with a point.
std::optional<ReadError> readN(std::string_view field, std::size_t lineNumber, bool decimalComma,
                               std::string& room, double& n) {
    const std::optional<std::string_view> number = writtenWithPoint(field, decimalComma, room);
    std::optional<ReadError> error =
        number ? readK(*number, lineNumber, n)
               : ReadError{ReadError::Kind::BadKValue, lineNumber, std::string(field)};
    if (!error && n >= 1.0)
        return std::nullopt;
    if (error && error->kind == ReadError::Kind::NoKValue)
        return ReadError{ReadError::Kind::NoNValue, lineNumber};
    return ReadError{ReadError::Kind::BadNValue, lineNumber, std::string(field)};
}

// K from its field, when it is one `criterion` accepts, or why it is refused. With a decimal
// comma, "3,0" is K = 3 and `room` holds it written with a point.
std::optional<ReadError> readAcceptedK(std::string_view field, std::size_t lineNumber,
                                       const Criterion& criterion, bool decimalComma,
                                       std::string& room, double& k) {
    const std::optional<std::string_view> number = writtenWithPoint(field, decimalComma, room);
    if (!number)
        return ReadError{ReadError::Kind::BadKValue, lineNumber, std::string(field)};
    if (auto error = readK(*number, lineNumber, k)) {
        error->field = std::string(field);
        return error;
    }
    if (criterion.acceptsParameters(k))
        return std::nullopt;
    return ReadError{ReadError::Kind::TooManyParameters, lineNumber, std::nullopt,
                     ReadError::Penalty{criterion.name(), criterion.sampleSize(), k,
                                        criterion.observationsBeyondK()}};
}

// The AIC value of a field already cut from its line, or why it is refused. With a decimal
// comma, `room` holds the field written with a point.
std::optional<ReadError> readAic(std::string_view field, std::size_t lineNumber, bool decimalComma,
                                 std::string& room, double& aic) {
    if (!decimalComma && field.find(',') != std::string_view::npos)
        return ReadError{ReadError::Kind::CommaInAic, lineNumber, std::string(field)};
    const std::optional<std::string_view> number = writtenWithPoint(field, decimalComma, room);
    if (!number)
        return ReadError{ReadError::Kind::PointWithDecimalComma, lineNumber, std::string(field)};
    const NumberScan scan = scanWholeNumber(*number);
    if (scan.kind == NumberScan::Kind::NoNumber)
        return ReadError{ReadError::Kind::NoAicValue, lineNumber, std::string(field)};
    if (scan.kind == NumberScan::Kind::OutOfRange || std::fabs(scan.value) > kLargestAic)
        return ReadError{ReadError::Kind::AicOutOfRange, lineNumber};
    // "-0" is zero: adding +0 keeps a negative zero out of every later figure.
    aic = scan.value + 0.0;
    return std::nullopt;
}

// A refused field with the column it was read from, and the values named as they are called.
ReadError inColumn(ReadError error, HeaderNames::Role role, const std::string& column,
                   const FieldLayout& fields) {
    error.role = role;
    error.column = column;
    error.values = fields.valuesName;
    return error;
}

// A refusal of the value field, named for what the field holds: ln L in place of the AIC.
ReadError ofValueField(ReadError error, const FieldLayout& fields) {
    if (fields.logLikelihood && error.kind == ReadError::Kind::NoAicValue)
        error.kind = ReadError::Kind::NoLogLikelihood;
    return inColumn(std::move(error),
                    fields.logLikelihood ? HeaderNames::Role::LogLikelihood
                                         : HeaderNames::Role::Aic,
                    fields.valuesShown, fields);
}

// Turns `value`, a model's ln L, into its AIC, -2 ln L + 2K, or tells why it cannot be: the
// doubling may carry it out of range.
std::optional<ReadError> aicFromLogLikelihood(double& value, double k, std::size_t lineNumber) {
    const double aic = -2.0 * value + 2.0 * k + 0.0;
    if (std::fabs(aic) > kLargestAic)
        return ReadError{ReadError::Kind::AicOutOfRange, lineNumber};
    value = aic;
    return std::nullopt;
}

// A cell of a number column: NaN where the model lacks the figure (an empty cell, "NA" or
// "NaN", as R and pandas write it); infinities are read, for the caller to judge. With a decimal
// comma, `room` holds the cell written with a point.
std::optional<ReadError> readCell(std::string_view field, std::size_t lineNumber,
                                  const FieldLayout::Cell& column, bool decimalComma,
                                  std::string& room, double& value) {
    const std::size_t first = field.find_first_not_of(" \r");
    const std::string_view trimmed =
        first == std::string_view::npos
            ? std::string_view()
            : field.substr(first, field.find_last_not_of(" \r") - first + 1);
    if (trimmed.empty() || trimmed == "NA" || trimmed == "NaN" || trimmed == "nan") {
        value = std::numeric_limits<double>::quiet_NaN();
        return std::nullopt;
    }
    const std::optional<std::string_view> number = writtenWithPoint(trimmed, decimalComma, room);
    const NumberScan scan = number ? scanWholeNumber(*number) : NumberScan{};
    if (scan.kind != NumberScan::Kind::NoNumber) {
        value = scan.value + 0.0;
        return std::nullopt;
    }
    const double infinity = std::numeric_limits<double>::infinity();
    if (trimmed == "Inf" || trimmed == "inf" || trimmed == "-Inf" || trimmed == "-inf") {
        value = trimmed[0] == '-' ? -infinity : infinity;
        return std::nullopt;
    }
    ReadError error{ReadError::Kind::NotANumber, lineNumber, std::string(field)};
    error.column = column.shown;
    return error;
}

// Reads the cells of `fields` from the line's fields: `field` is field number `index`.
std::optional<ReadError> readCells(std::size_t index, std::string_view field,
                                   std::size_t lineNumber, const FieldLayout& fields,
                                   ModelSetReader::ParsedLine& entry) {
    for (std::size_t c = 0; c < fields.numbers.size(); ++c)
        if (fields.numbers[c].field == index)
            if (auto error = readCell(field, lineNumber, fields.numbers[c], fields.decimalComma,
                                      entry.pointedNumber, entry.numbers[c]))
                return error;
    if (fields.text && fields.text->field == index)
        entry.text.assign(field);
    return std::nullopt;
}

// The first cell column that lies beyond the `count` fields of the line, if any.
std::optional<ReadError> missingCell(std::size_t count, std::size_t lineNumber,
                                     const FieldLayout& fields) {
    std::vector<const FieldLayout::Cell*> cells;
    for (const FieldLayout::Cell& cell : fields.numbers)
        cells.push_back(&cell);
    if (fields.text)
        cells.push_back(&*fields.text);
    for (const FieldLayout::Cell* cell : cells) {
        if (cell->field >= count) {
            ReadError error{ReadError::Kind::NoCell, lineNumber};
            error.column = cell->shown;
            return error;
        }
    }
    return std::nullopt;
}

// Whether a line whose fields a tab or a comma parts seems to part them by semicolons instead:
// it holds no tab, and its name field holds a semicolon with a number after it, as "A1;204,5"
// does. Read as it comes, that line would be model "A1;204" with AIC 5.
bool partedBySemicolons(std::string_view line, std::string_view name, const FieldLayout& fields) {
    if (fields.separator == FieldLayout::Separator::Semicolon)
        return false;
    const auto digit = [&](std::size_t i) {
        return i < name.size() && name[i] >= '0' && name[i] <= '9';
    };
    for (std::size_t i = name.find(';'); i != std::string_view::npos; i = name.find(';', i + 1)) {
        std::size_t j = i + 1;
        if (j < name.size() && (name[j] == '-' || name[j] == '+'))
            ++j;
        if (j < name.size() && name[j] == '.')
            ++j;
        if (digit(j))
            return line.find('\t') == std::string_view::npos;
    }
    return false;
}

// Parses a line into `parsed`, whose room is used again from line to line, and adds its model,
// and its cells to `cells` when the layout reads any.
std::optional<ReadError> addLine(std::string_view line, std::size_t lineNumber,
                                 ModelSetReader::ParsedLine& parsed, ModelSet& set,
                                 const FieldLayout& fields, const Criterion& criterion,
                                 ModelCells* cells) {
    if (auto error = ModelSetReader::parseLine(line, lineNumber, fields, criterion, parsed))
        return error;
    if (fields.n) {
        if (!cells->sampleSize) {
            cells->sampleSize = parsed.n;
            cells->sampleSizeLine = lineNumber;
        } else if (*cells->sampleSize != parsed.n) {
            ReadError error{ReadError::Kind::UnequalSampleSizes, lineNumber};
            error.sampleSizes = {cells->sampleSizeLine, *cells->sampleSize, parsed.n};
            return error;
        }
    }
    if (fields.k)
        set.add(parsed.name, parsed.aic, parsed.k);
    else
        set.add(parsed.name, parsed.aic);
    if (fields.readsCells()) {
        if (cells->numbers.empty()) {
            for (const FieldLayout::Cell& cell : fields.numbers)
                cells->numberNames.push_back(cell.name);
            cells->numbers.resize(fields.numbers.size());
        }
        for (std::size_t c = 0; c < fields.numbers.size(); ++c)
            cells->numbers[c].push_back(parsed.numbers[c]);
        if (fields.text)
            cells->texts.push_back(parsed.text);
    }
    return std::nullopt;
}

// Whether the refused line 1, `line`, reads as column names: none of its fields reads as a
// number, and the line after it, taken from `source`, would be read.
bool namesColumns(std::string_view line, LineSource& source, const FieldLayout& fields,
                  const Criterion& criterion) {
    std::string room;
    for (FieldLayout::Cursor cursor(line, fields); !cursor.atEnd();) {
        std::string_view field;
        if (!cursor.next(field, [&]() -> std::string& { return room; }) ||
            scanWholeNumber(field).kind != NumberScan::Kind::NoNumber)
            return false;
    }
    std::string next;
    ModelSetReader::ParsedLine parsed;
    return source.nextLine(next) == LineSource::Status::Line &&
           !ModelSetReader::parseLine(next, 2, fields, criterion, parsed);
}

// Adds the line as addLine does; a refused line 1 of a file without a header is marked when it
// reads as column names.
std::optional<ReadError> addLineOrNames(std::string_view line, std::size_t lineNumber,
                                        ModelSetReader::ParsedLine& parsed, ModelSet& set,
                                        const FieldLayout& fields, const Criterion& criterion,
                                        ModelCells* cells, LineSource& source, bool fileStart) {
    std::optional<ReadError> error =
        addLine(line, lineNumber, parsed, set, fields, criterion, cells);
    if (error && fileStart && lineNumber == 1)
        error->namesColumns = namesColumns(line, source, fields, criterion);
    return error;
}

} // namespace

std::optional<ReadError> ModelSetReader::parseLine(std::string_view line, std::size_t lineNumber,
                                                   const FieldLayout& fields,
                                                   const Criterion& criterion, ParsedLine& entry) {
    // Most files are plain ASCII, which needs no repair and no copy.
    std::string_view text = line;
    if (!Utf8Text::isAscii(line)) {
        entry.repaired = Utf8Text::repaired(line);
        text = entry.repaired;
    }
    // Fields are cut only as far as the last one read, and at least two: a line of the window's
    // fields that holds one holds no AIC value, whatever the columns chosen. A line of quoted
    // fields is cut whole, so that a quote left open anywhere refuses it.
    std::size_t last = fields.quoted ? std::numeric_limits<std::size_t>::max()
                                     : std::max({fields.name, fields.aic, fields.k.value_or(0),
                                                 fields.n.value_or(0), std::size_t{1}});
    for (const FieldLayout::Cell& cell : fields.numbers)
        last = std::max(last, cell.field);
    if (fields.text)
        last = std::max(last, fields.text->field);
    entry.numbers.resize(fields.numbers.size());
    std::optional<ReadError> cellError;
    std::string_view nameField;
    std::string_view aicField;
    std::string_view kField;
    std::string_view nField;
    bool hasAic = false;
    bool hasK = false;
    bool hasN = false;
    FieldLayout::Cursor cursor(text, fields);
    std::size_t count = 0;
    for (; count <= last && !cursor.atEnd(); ++count) {
        std::string_view field;
        if (!cursor.next(field, [&]() -> std::string& {
                return count == fields.name  ? entry.unquotedName
                       : count == fields.aic ? entry.unquotedAic
                       : fields.k == count   ? entry.unquotedK
                                             : entry.unquotedOther;
            }))
            return ReadError{ReadError::Kind::UnclosedQuote, lineNumber};
        if (count == fields.name)
            nameField = field;
        if (count == fields.aic) {
            aicField = field;
            hasAic = true;
        }
        if (fields.k == count) {
            kField = field;
            hasK = true;
        }
        if (fields.n == count) {
            nField = field;
            hasN = true;
        }
        // A cell is read before the next field takes its room; its fault waits for the AIC's.
        if (fields.readsCells() && !cellError)
            cellError = readCells(count, field, lineNumber, fields, entry);
    }
    if (partedBySemicolons(text, nameField, fields))
        return ReadError{ReadError::Kind::SemicolonFields, lineNumber, std::string(text)};
    if (!hasAic || (fields.separator == FieldLayout::Separator::TabOrComma && count < 2))
        return ofValueField(ReadError{ReadError::Kind::NoAicValue, lineNumber}, fields);
    // After a comma the field holds no comma: only a decimal comma or a thousands separator
    // after a tab is refused as such.
    if (auto error =
            readAic(aicField, lineNumber, fields.decimalComma, entry.pointedNumber, entry.aic))
        return ofValueField(*error, fields);
    // A criterion's small-sample correction takes the n of the model's own line.
    std::optional<Criterion> withN;
    if (fields.n) {
        if (!hasN)
            return inColumn(ReadError{ReadError::Kind::NoNValue, lineNumber}, HeaderNames::Role::N,
                            fields.nShown, fields);
        if (auto error =
                readN(nField, lineNumber, fields.decimalComma, entry.pointedNumber, entry.n))
            return inColumn(*error, HeaderNames::Role::N, fields.nShown, fields);
        withN = criterion.withSampleSize(entry.n);
    }
    if (fields.k) {
        if (!hasK)
            return inColumn(ReadError{ReadError::Kind::NoKValue, lineNumber}, HeaderNames::Role::K,
                            fields.kShown, fields);
        if (auto error = readAcceptedK(kField, lineNumber, withN ? *withN : criterion,
                                       fields.decimalComma, entry.pointedNumber, entry.k))
            return inColumn(*error, HeaderNames::Role::K, fields.kShown, fields);
    }
    if (fields.logLikelihood)
        if (auto error = aicFromLogLikelihood(entry.aic, entry.k, lineNumber))
            return ofValueField(*error, fields);
    if (cellError)
        return cellError;
    if (auto error = missingCell(count, lineNumber, fields))
        return error;
    entry.aicText = aicField;
    entry.name = Utf8Text::leadingBytes(nameField, ModelSet::kLongestName);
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

// Notes in `cells` what the header chose beyond the options.
void noteHeaderChoices(const ColumnLayout& columns, const FieldLayout& fields, ModelCells* cells) {
    if (!cells)
        return;
    if (!columns.criterion.isComputed() && fields.valuesName != columns.criterion.name())
        cells->rankedAs = fields.valuesName;
    cells->logLikelihoodRead = fields.logLikelihood;
}

} // namespace

std::optional<ReadError> ModelSetReader::readModelSet(LineSource& source, std::size_t count,
                                                      ModelSet& set, const ColumnLayout& columns,
                                                      ModelCells* cells) {
    // Grows with the lines actually read, so a huge count costs nothing until the file has it.
    set.clear();
    if (cells)
        *cells = {};
    std::size_t headerLines = 0;
    const auto layout = readLayout(source, columns, false, headerLines);
    if (const auto* error = std::get_if<ReadError>(&layout))
        return *error;
    const FieldLayout& fields = std::get<FieldLayout>(layout);
    noteHeaderChoices(columns, fields, cells);
    std::string line;
    ParsedLine parsed;
    for (std::size_t i = headerLines; i < headerLines + count; ++i) {
        if (auto error = errorFor(source.nextLine(line), i + 1))
            return error;
        if (auto error = addLineOrNames(line, i + 1, parsed, set, fields, columns.criterion, cells,
                                        source, !columns.header))
            return error;
    }
    return std::nullopt;
}

ModelSetReader::Part ModelSetReader::readPart(LineSource& source, ModelSet& set,
                                              const FieldLayout& fields, const Criterion& criterion,
                                              ModelCells* cells, bool fileStart) {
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
        if ((part.error = addLineOrNames(line, lineNumber, parsed, set, fields, criterion, cells,
                                         source, fileStart)))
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
    if (models < kFewestModels)
        return ReadError{ReadError::Kind::TooFewModels, 0};
    return std::nullopt;
}

std::optional<ReadError> ModelSetReader::readAllModels(LineSource& source, ModelSet& set,
                                                       const ColumnLayout& columns,
                                                       ModelCells* cells) {
    set.clear();
    if (cells)
        *cells = {};
    std::size_t headerLines = 0;
    const auto layout = readLayout(source, columns, true, headerLines);
    if (const auto* error = std::get_if<ReadError>(&layout))
        return *error;
    noteHeaderChoices(columns, std::get<FieldLayout>(layout), cells);
    Part part = readPart(source, set, std::get<FieldLayout>(layout), columns.criterion, cells,
                         !columns.header);
    if (part.error) {
        part.error->line += headerLines;
        if (part.error->sampleSizes)
            part.error->sampleSizes->firstLine += headerLines;
    }
    if (cells && cells->sampleSize)
        cells->sampleSizeLine += headerLines;
    return joinParts(part, Part{}, set.count());
}

} // namespace ostrel
