// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelSetChecks.h"

#include "FuzzCheck.h"
#include "JsonChecker.h"
#include "model/Statistics.h"
#include "writing/NumberMask.h"
#include "writing/TableColumn.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace ostrel::fuzz {
namespace {

// The report shows names cut to 8 characters; the set keeps up to 255 bytes.
constexpr std::size_t kReportNameLength = 8;
constexpr std::size_t kLongestName = 255;
constexpr std::size_t kReportLinesBesidesRows = 12;
constexpr std::size_t kFirstRowLine = 6;
// A line number, the longest sentence and two quotes of 40 characters of up to 4 bytes each;
// or a header's first 20 names quoted.
constexpr std::size_t kLongestMessage = 20 + 160 + 2 * 40 * 4;
constexpr std::size_t kLongestColumnMessage = 80 + 21 * (40 * 4 + 4);

// The line and paragraph separators and the marks, embeddings, overrides and isolates of
// direction: each would break or reorder the text around it.
constexpr std::array<std::string_view, 14> kReorderingCharacters{
    "\u2028", "\u2029", "\u061c", "\u200e", "\u200f", "\u202a", "\u202b",
    "\u202c", "\u202d", "\u202e", "\u2066", "\u2067", "\u2068", "\u2069"};

// Code points of strictly valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF),
// or none when the bytes are not valid UTF-8.
std::optional<std::size_t> codePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
        const unsigned char lead = byte(0);
        std::size_t length = 1;
        unsigned long value = lead;
        if (lead >= 0xF8 || (lead >= 0x80 && lead < 0xC0))
            return std::nullopt;
        if (lead >= 0xC0) {
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            value = lead & (0x7F >> length);
        }
        if (pos + length > text.size())
            return std::nullopt;
        for (std::size_t i = 1; i < length; ++i) {
            if ((byte(i) & 0xC0) != 0x80)
                return std::nullopt;
            value = (value << 6) | (byte(i) & 0x3F);
        }
        constexpr unsigned long kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return std::nullopt;
        pos += length;
    }
    return count;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + 1);
    }
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool isSeparator(char c) {
    return c == '\t' || c == ',';
}

// The AIC value is the whole field as the standard converter reads it, so no character of the
// field went unread. Blanks around the number, carriage returns at its end and a plus sign
// before it are set aside first, as the converter takes none of them.
void checkAicIsTheWholeField(std::string_view field, double aic) {
    const std::size_t last = field.find_last_not_of(" \r");
    require(last != std::string_view::npos, "an empty AIC field was accepted");
    field = field.substr(0, last + 1);
    field.remove_prefix(field.find_first_not_of(' '));
    if (field.starts_with('+')) {
        field.remove_prefix(1);
        require(!field.starts_with('+') && !field.starts_with('-'), "two signs were accepted");
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    require(end == field.data() + field.size(), "AIC value read from part of its field");
    // Out of range is only accepted as zero when too small, which strtod tells by giving zero.
    const bool underflow = ec == std::errc::result_out_of_range && aic == 0.0 &&
                           std::strtod(std::string(field).c_str(), nullptr) == 0.0;
    require((ec == std::errc() && value == aic) || underflow,
            "AIC value differs from its whole field");
}

// The name and the AIC field cut by hand: after a tab the field runs to the next tab, after a
// comma to the next tab or comma. Tabs and commas are never part of a longer UTF-8 sequence nor
// of a repaired byte, so the AIC field can be cut from any line; the name only from an ASCII one.
void compareWithLine(std::string_view name, double aic, std::string_view line) {
    const auto separator = std::find_if(line.begin(), line.end(), isSeparator);
    require(separator != line.end(), "a model was read from a line without a separator");
    if (isAscii(line))
        require(name == std::string_view(line.begin(), separator).substr(0, kLongestName),
                "name differs from its field");
    const auto aicEnd = *separator == '\t' ? std::find(separator + 1, line.end(), '\t')
                                           : std::find_if(separator + 1, line.end(), isSeparator);
    checkAicIsTheWholeField(std::string_view(separator + 1, aicEnd), aic);
}

// Whether a layout cuts its lines as the window does: no header, no separator or decimal comma
// of the user's, the name and AIC value in the first two fields.
bool windowFields(const ColumnLayout& columns) {
    return !columns.header && !columns.separator && !columns.decimalComma.value_or(false) &&
           !columns.nameColumn && !columns.aicColumn && !columns.logLikelihoodColumn;
}

void checkModel(std::string_view name, double aic, bool quoted) {
    require(codePoints(name).has_value() && name.size() <= kLongestName,
            "name is not UTF-8 of at most 255 bytes");
    require(quoted || std::none_of(name.begin(), name.end(), isSeparator),
            "an unquoted name holds a separator");
    require(std::isfinite(aic) && std::fabs(aic) <= std::numeric_limits<double>::max() / 2,
            "AIC value out of range was accepted");
    require(!std::signbit(aic) || aic != 0.0, "an AIC value of -0 was kept");
}

// Lines handed out that hold a model: every non-empty one when all lines were read.
std::vector<std::string_view> modelLines(const CheckedLineSource& source, bool allLines) {
    std::vector<std::string_view> lines(source.lines().begin(), source.lines().end());
    if (allLines) {
        const auto lastModel = std::find_if(lines.rbegin(), lines.rend(),
                                            [](std::string_view line) { return !line.empty(); });
        require(std::none_of(lastModel, lines.rend(),
                             [](std::string_view line) { return line.empty(); }),
                "an empty line before a model was accepted");
        lines.erase(lastModel.base(), lines.end());
    }
    return lines;
}

void checkSuccessfulRead(const ModelSet& set, const CheckedLineSource& source,
                         std::optional<std::size_t> count, const ColumnLayout& columns) {
    require(set.count() >= 2, "fewer than 2 models were accepted");
    const std::size_t headerLines = columns.header ? 1 : 0;
    if (count)
        require(set.count() == *count && source.calls() == *count + headerLines,
                "not exactly the count was read");
    else
        require(source.lastStatus() == LineSource::Status::End, "reading stopped before the end");
    // A header may also name a column of ln L, which needs K.
    require(set.hasK() == columns.readsK() || (columns.header && set.hasK()),
            "K was read, or not, against the criterion");
    std::vector<std::string_view> lines = modelLines(source, !count);
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(headerLines));
    require(lines.size() == set.count(), "models do not match the lines read");
    for (std::size_t i = 0; i < set.count(); ++i) {
        checkModel(set.name(i), set.aic(i), !windowFields(columns));
        // Other fields are cut another way; the window's rule is checked by hand.
        if (windowFields(columns))
            compareWithLine(set.name(i), set.aic(i), lines[i]);
    }
}

void checkRefusal(const ReadError& error, const CheckedLineSource& source,
                  std::optional<std::size_t> count, const ColumnLayout& columns) {
    const std::string message = error.message();
    require(!message.empty(), "a refusal has no message");
    const bool listsColumns = error.kind == ReadError::Kind::NoSuchColumn ||
                              error.kind == ReadError::Kind::AmbiguousColumn ||
                              error.kind == ReadError::Kind::NoColumnForRole;
    require(message.size() <= (listsColumns ? kLongestColumnMessage : kLongestMessage),
            "a message is too long to read");
    require(!error.namesColumns || (error.line == 1 && !columns.header),
            "a line other than a first line of data was taken for column names");
    require(codePoints(message).has_value(), "a message is not valid UTF-8");
    require(std::none_of(message.begin(), message.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
            "a message holds a control character");
    if (error.line > 0)
        require(message.starts_with("Line " + std::to_string(error.line) + " ") ||
                    message.starts_with("Line " + std::to_string(error.line) + ": "),
                "the message does not name the line");
    require(error.line == 0 || !columns.header || error.kind == ReadError::Kind::UnclosedQuote ||
                error.line >= 2 || error.kind == ReadError::Kind::MissingLine ||
                error.kind == ReadError::Kind::LineTooLong ||
                error.kind == ReadError::Kind::TooFewModels,
            "the header line was refused as a model");
    const bool atLastLine = error.line == source.calls();
    switch (error.kind) {
    case ReadError::Kind::CommaInAic:
        require(error.field && error.field->find(',') != std::string::npos,
                "a field without a comma was refused for one");
        [[fallthrough]];
    case ReadError::Kind::NoAicValue:
    case ReadError::Kind::AicOutOfRange:
    case ReadError::Kind::UnclosedQuote:
    case ReadError::Kind::NoCell:
    case ReadError::Kind::NotANumber:
        require(error.line >= 1 && error.line <= source.calls(), "refused line was never read");
        break;
    case ReadError::Kind::NoKValue:
    case ReadError::Kind::BadKValue:
        require((columns.readsK() || columns.header) && error.line >= 1 &&
                    error.line <= source.calls(),
                "K refused where none is read");
        break;
    case ReadError::Kind::TooManyParameters:
        // With a column of n, the line's own n is the one the criterion takes.
        require((columns.readsK() || columns.header) && error.penalty &&
                    !(columns.nColumn || columns.header
                          ? columns.criterion.withSampleSize(error.penalty->sampleSize)
                          : columns.criterion)
                         .acceptsParameters(error.penalty->k),
                "a K refused that leaves observations to spare");
        break;
    case ReadError::Kind::SemicolonFields:
        require(columns.separator != FieldLayout::Separator::Semicolon && error.field &&
                    error.field->find(';') != std::string::npos && error.line >= 1 &&
                    error.line <= source.calls(),
                "a line refused for semicolons where they part fields or it has none");
        break;
    case ReadError::Kind::PointWithDecimalComma:
        require(columns.decimalComma != false && error.field &&
                    error.field->find('.') != std::string::npos,
                "a point refused where no decimal comma is read, or none is there");
        break;
    case ReadError::Kind::DecimalCommaAmongCommas:
        require(columns.decimalComma == true && error.line == 0,
                "a decimal comma among commas refused where none was asked for");
        break;
    case ReadError::Kind::NoLogLikelihood:
        require((columns.logLikelihoodColumn || columns.header) && error.line >= 1 &&
                    error.line <= source.calls(),
                "ln L refused where none is read");
        break;
    case ReadError::Kind::NoNValue:
    case ReadError::Kind::BadNValue:
        require((columns.nColumn || columns.header) && error.line >= 1 &&
                    error.line <= source.calls(),
                "n refused where none is read");
        break;
    case ReadError::Kind::UnequalSampleSizes:
        require((columns.nColumn || columns.header) && error.sampleSizes &&
                    error.sampleSizes->first != error.sampleSizes->n &&
                    error.sampleSizes->firstLine < error.line && error.line <= source.calls(),
                "equal n refused, or n where none is read");
        break;
    case ReadError::Kind::AmbiguousColumn:
        require(columns.header && error.line == 0 && source.calls() == 1 &&
                    error.positions.size() >= 2,
                "a column name found twice but in a header");
        break;
    case ReadError::Kind::NoSuchColumn:
    case ReadError::Kind::NoColumnForRole:
        require(columns.header && error.line == 0 && source.calls() == 1,
                "a column found missing but in a header");
        break;
    case ReadError::Kind::ColumnsShareRole:
        require(columns.header && error.line == 0 && source.calls() == 1 &&
                    error.positions.size() >= 2,
                "columns named alike for one role but in a header");
        break;
    case ReadError::Kind::ColumnChosenTwice:
        require(columns.header && error.line == 0 && source.calls() == 1 &&
                    error.chosenFor.size() == 2,
                "a column chosen for two roles but in a header");
        break;
    case ReadError::Kind::RepeatedName:
        require(false, "the reader refused a repeated name, which only the command does");
        break;
    case ReadError::Kind::LineTooLong:
        require(atLastLine && source.lastStatus() == LineSource::Status::TooLong,
                "a line was called too long wrongly");
        break;
    case ReadError::Kind::MissingLine:
        require(count && atLastLine && source.lastStatus() == LineSource::Status::End,
                "a line was called missing wrongly");
        break;
    case ReadError::Kind::TooFewModels:
        require(!count && error.line == 0 && source.lastStatus() == LineSource::Status::End,
                "too few models reported wrongly");
        break;
    case ReadError::Kind::ReadFailed:
        require(false, "a read from memory failed");
        break;
    }
}

// The mask digits of a magnitude, worked out another way than the report's: from the exact
// decimal expansion (no double has more than 1074 places), rounding up when the next digit is 5
// or more, which is half away from zero; trailing zeros dropped down to one place.
std::string roundedDigits(double magnitude, int decimals) {
    constexpr int kExactPlaces = 1074;
    std::array<char, 310 + 1 + kExactPlaces> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, kExactPlaces);
    require(result.ec == std::errc(), "exact expansion does not fit");
    const std::string_view exact(buffer.data(), result.ptr - buffer.data());
    const std::size_t cut = exact.find('.') + 1 + decimals;
    std::string digits(exact.substr(0, cut));
    if (exact[cut] >= '5') {
        auto it = digits.rbegin();
        for (; it != digits.rend() && (*it == '9' || *it == '.'); ++it) {
            if (*it == '9')
                *it = '0';
        }
        if (it == digits.rend())
            digits.insert(digits.begin(), '1');
        else
            ++*it;
    }
    const std::size_t lastKept = std::max(digits.find_last_not_of('0'), digits.find('.') + 1);
    digits.erase(lastKept + 1);
    return digits;
}

double decimalValue(std::string_view digits) {
    double value = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

void checkMasks(const ModelEntry& model, bool isBest) {
    const std::string aic = NumberMask::aic(model.criterion);
    const std::string aicDigits = roundedDigits(std::fabs(model.criterion), 4);
    require(aic.substr(1) == aicDigits, "AIC mask is not the AIC rounded half away from zero");
    require(aic[0] == (model.criterion >= 0 ? '+' : '-') || aicDigits == "0.0",
            "AIC mask has the wrong sign");
    require(NumberMask::difference(model.delta) == roundedDigits(std::fabs(model.delta), 4),
            "difference mask is not the difference rounded half away from zero");

    const std::string weightDigits = roundedDigits(model.weight, 4);
    require(NumberMask::weight(model.weight) == (weightDigits == "0.0" ? "<.0001" : weightDigits),
            "weight mask is not the rounded weight or <.0001");

    const std::string ratio = NumberMask::evidenceRatio(model.evidenceRatio);
    if (std::isinf(model.evidenceRatio)) {
        require(ratio == ">99999", "infinite ratio not shown as >99999");
    } else {
        const std::string ratioDigits = roundedDigits(model.evidenceRatio, 2);
        require(ratio == (decimalValue(ratioDigits) > 99999.0 ? ">99999" : ratioDigits),
                "ratio mask is not the rounded ratio or >99999");
    }
    if (isBest)
        require(ratio == "1.0", "the best model's ratio is not shown as 1.0");
}

// The first `count` characters of valid UTF-8.
std::string_view leadingCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == count)
            break;
    }
    return text.substr(0, end);
}

// The bytes of the character of `kReorderingCharacters` that `text` starts with; 0 for none.
std::size_t reorderingCharacterAt(std::string_view text) {
    for (const std::string_view character : kReorderingCharacters)
        if (text.starts_with(character))
            return character.size();
    return 0;
}

// A row is the name cut to 8 characters, then each mask in turn after at least one blank, then
// blanks only.
// A name as the report shows it: each control character (C0 but the tab, DEL, C1) and each of
// kReorderingCharacters of the valid UTF-8 name as U+FFFD.
std::string shownName(std::string_view name) {
    std::string shown;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const bool c1 =
            byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        const bool c0 = (byte < 0x20 && byte != '\t') || byte == 0x7F;
        const std::size_t replaced = c1 ? 2 : c0 ? 1 : reorderingCharacterAt(name.substr(i));
        if (replaced > 0) {
            shown += "\xEF\xBF\xBD";
            i += replaced - 1;
        } else {
            shown += name[i];
        }
    }
    return shown;
}

// A name as the delimited tables write it: whole, but a NUL byte as U+FFFD.
std::string withoutNul(std::string_view name) {
    std::string written;
    for (const char c : name)
        written += c == '\0' ? std::string_view("\xEF\xBF\xBD") : std::string_view(&c, 1);
    return written;
}

void checkRow(const ModelEntry& model, std::string_view row) {
    require(std::none_of(row.begin(), row.end(),
                         [](char c) { return (c >= 0 && c < 0x20 && c != '\t') || c == 0x7F; }),
            "a row of the report holds a control character");
    const std::string name = shownName(leadingCharacters(model.name, kReportNameLength));
    require(row.starts_with(name), "row does not start with the name");
    std::size_t pos = name.size();
    for (const std::string& mask :
         {NumberMask::aic(model.criterion), NumberMask::difference(model.delta),
          NumberMask::weight(model.weight), NumberMask::evidenceRatio(model.evidenceRatio)}) {
        const std::size_t start = row.find_first_not_of(' ', pos);
        require(start > pos && start != std::string_view::npos, "cells are not parted by a blank");
        require(row.substr(start, mask.size()) == mask, "a cell does not hold its whole value");
        pos = start + mask.size();
    }
    require(row.find_first_not_of(' ', pos) == std::string_view::npos, "row ends in more text");
}

// A figure of the table reads back as its double, and is written byte for byte as the library's
// shortest form has it.
void requireExact(std::string_view field, double value, const char* what) {
    double read = 0.0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), read);
    require(ec == std::errc() && end == field.data() + field.size() && read == value, what);
    std::array<char, 32> library{};
    const char* libraryEnd =
        std::to_chars(library.data(), library.data() + library.size(), value).ptr;
    require(field == std::string_view(library.data(), libraryEnd),
            "a figure is not written as the library writes its shortest form");
}

// The table's columns, in order, listed here apart from the program's own table of them.
std::vector<std::string> columnNames(const ModelSet& set, const Statistics& statistics,
                                     const Ranking& ranking) {
    // The criterion's key names its columns: "aicc", "bic", or a label's, which takes the place
    // of "aic" since the values are read as they are.
    const bool computed = statistics.criterion().isComputed();
    const std::string criterion = statistics.criterion().key();
    std::vector<std::string> names{"model", computed ? "aic" : criterion};
    if (set.hasK()) {
        names.push_back("k");
        names.push_back("log_likelihood");
    }
    if (computed)
        names.push_back(criterion);
    for (const char* name : {"weight", "evidence_ratio", "log10_evidence_ratio"})
        names.push_back(name);
    names.insert(names.end() - 3, "delta_" + criterion);
    if (ranking.isRanked()) {
        names.push_back("rank");
        names.push_back("cumulative_weight");
    }
    if (ranking.hasConfidenceSet())
        names.push_back("in_confidence_set");
    if (ranking.isRanked())
        names.push_back("relative_likelihood");
    return names;
}

void requireHeader(const std::vector<std::string_view>& fields,
                   const std::vector<std::string>& names) {
    require(fields.size() == names.size(), "table header has the wrong number of columns");
    for (std::size_t i = 0; i < names.size(); ++i)
        require(fields[i] == names[i], "table header names the wrong column");
}

// The fields of one table row against the figures they stand for.
void checkFields(const ModelSet& set, const Statistics& statistics,
                 const std::vector<std::string_view>& fields, const TableRow& row,
                 const std::vector<std::string>& names, std::string_view name) {
    require(fields.size() == names.size(), "a table row has the wrong number of fields");
    const ModelEntry model = statistics.model(set, row.index);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& column = names[i];
        const std::string_view field = fields[i];
        if (column == "model")
            require(field == name, "table name differs");
        else if (column == "aic")
            requireExact(field, model.aic, "table AIC does not read back");
        else if (column == "k")
            requireExact(field, model.k, "table K does not read back");
        else if (column == "log_likelihood")
            requireExact(field, -(model.aic - 2.0 * model.k) / 2.0 + 0.0,
                         "table ln L does not read back");
        else if (column == "aicc")
            requireExact(field, model.criterion, "table AICc does not read back");
        else if (column.starts_with("delta_"))
            requireExact(field, model.delta, "table difference does not read back");
        else if (column == "weight")
            requireExact(field, model.weight, "table weight does not read back");
        else if (column == "evidence_ratio" && std::isinf(model.evidenceRatio))
            require(field == "inf", "infinite ratio not written as inf");
        else if (column == "evidence_ratio")
            requireExact(field, model.evidenceRatio, "table ratio does not read back");
        else if (column == "log10_evidence_ratio")
            requireExact(field, log10EvidenceRatio(model.delta),
                         "table log10 ratio does not read back");
        else if (column == "rank")
            require(field == std::to_string(row.rank), "table rank differs");
        else if (column == "cumulative_weight")
            requireExact(field, row.cumulativeWeight, "table cumulative weight does not read back");
        else if (column == "in_confidence_set")
            require(field == (row.inConfidenceSet ? "true" : "false"),
                    "table confidence-set mark differs");
        else if (column == "relative_likelihood")
            requireExact(field, std::exp(-model.delta / 2.0),
                         "table relative likelihood does not read back");
    }
}

// Records of RFC 4180 text with CR LF line ends, or none when the text breaks its rules: a
// quoted field may hold anything, quotes doubled; a bare field holds no quote, CR or LF.
std::optional<std::vector<std::vector<std::string>>> csvRecords(std::string_view text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::string field;
        if (text[pos] == '"') {
            for (++pos;; ++pos) {
                if (pos == text.size())
                    return std::nullopt;
                if (text[pos] == '"') {
                    if (pos + 1 < text.size() && text[pos + 1] == '"')
                        ++pos;
                    else
                        break;
                }
                field += text[pos];
            }
            ++pos;
        } else {
            const std::size_t end = std::min(text.find_first_of(",\r\n\"", pos), text.size());
            field = text.substr(pos, end - pos);
            pos = end;
        }
        record.push_back(field);
        if (text.substr(pos, 1) == ",") {
            ++pos;
        } else if (text.substr(pos, 2) == "\r\n") {
            pos += 2;
            records.push_back(std::move(record));
            record.clear();
        } else {
            return std::nullopt;
        }
    }
    if (!record.empty())
        return std::nullopt;
    return records;
}

// The last cumulative weight is the total divided by itself, so exactly 1. Each one is checked
// against the running share worked out in long double (64-bit significand on x86; at most 99
// terms, so within 2^-57 of the exact share): the partial sum and the total are each their
// exact sum rounded once (2^-53) and the division adds one more rounding, so
// 4 epsilon (2^-50, relative) leaves room without letting a plain sum's drift through.
void checkCumulativeWeights(const ModelSet& set, const Statistics& statistics,
                            const std::vector<TableRow>& rows) {
    static_assert(std::numeric_limits<long double>::digits >= 64);
    require(rows.back().cumulativeWeight == 1.0, "the last cumulative weight is not 1");
    long double total = 0.0L;
    for (const TableRow& row : rows)
        total += statistics.model(set, row.index).weight;
    long double partial = 0.0L;
    for (const TableRow& row : rows) {
        partial += statistics.model(set, row.index).weight;
        const double share = static_cast<double>(partial / total);
        require(std::fabs(row.cumulativeWeight - share) <=
                    4 * std::numeric_limits<double>::epsilon() * share,
                "a cumulative weight strays from the running share of the weights");
    }
}

// In: the rows down to the first whose cumulative weight reaches the level, and rows tied with it.
void checkConfidenceSet(const ModelSet& set, const Statistics& statistics,
                        const std::vector<TableRow>& rows, std::optional<double> level) {
    if (!level) {
        for (const TableRow& row : rows)
            require(!row.inConfidenceSet, "a row is in a confidence set without a level");
        return;
    }
    std::size_t last = 0;
    while (rows[last].cumulativeWeight < *level)
        ++last;
    const double lastValue = statistics.rankValue(set, rows[last].index);
    for (std::size_t i = 0; i < rows.size(); ++i)
        require(rows[i].inConfidenceSet ==
                    (i <= last || statistics.rankValue(set, rows[i].index) == lastValue),
                "the confidence set is wrong");
}

// A model's AICc against the formula in long double (a 64-bit significand), and its difference
// from the best's: each within a few roundings of a double, far below what the plain
// difference of two AICc doubles would lose to the size of the AIC.
void checkAicc(const Statistics& statistics, const ModelEntry& model, const ModelEntry& best);

// A model's value and difference under the criterion ranked by, where its formula is checked
// here: the AIC as read (K read for ln L), the AICc and BIC; QAIC and QAICc, whose c-hat is
// the criterion's own, only for being finite.
void checkCriterion(const Statistics& statistics, const ModelEntry& model, const ModelEntry& best) {
    const Criterion& criterion = statistics.criterion();
    require(model.k >= 0.0 && model.k == std::floor(model.k), "a K that is no count was ranked");
    switch (criterion.kind()) {
    case Criterion::Kind::Aic:
        require(model.criterion == model.aic, "the AIC ranked is not the AIC read");
        return;
    case Criterion::Kind::Aicc:
        checkAicc(statistics, model, best);
        return;
    case Criterion::Kind::Bic: {
        const long double k = model.k;
        const long double value = static_cast<long double>(model.aic) - 2.0L * k +
                                  k * std::log(static_cast<long double>(criterion.sampleSize()));
        const long double scale = std::fabs(static_cast<long double>(model.aic)) + 2.0L * k +
                                  k * std::log(static_cast<long double>(criterion.sampleSize()));
        require(std::fabs(model.criterion - value) <=
                    4.0L * std::numeric_limits<double>::epsilon() * scale,
                "BIC strays from its formula");
        return;
    }
    case Criterion::Kind::Qaic:
    case Criterion::Kind::Qaicc:
        require(std::isfinite(model.criterion), "a QAIC or QAICc is not finite");
        return;
    }
}

void checkAicc(const Statistics& statistics, const ModelEntry& model, const ModelEntry& best) {
    const double n = statistics.criterion().sampleSize();
    require(model.k >= 0.0 && model.k == std::floor(model.k) && n - model.k - 1.0 > 0.0,
            "a K the sample size cannot take was ranked");
    const auto aicc = [n](const ModelEntry& m) {
        const long double k = m.k;
        return static_cast<long double>(m.aic) + 2.0L * k * (k + 1.0L) / (n - k - 1.0L);
    };
    const long double value = aicc(model);
    const long double ulp = std::numeric_limits<double>::epsilon();
    require(std::fabs(model.criterion - value) <= ulp * std::fabs(value),
            "AICc strays from its formula");
    const long double difference = value - aicc(best);
    require(std::fabs(model.delta - difference) <=
                2.0L * ulp * std::fabs(difference) +
                    8.0L * std::numeric_limits<long double>::epsilon() *
                        std::max(std::fabs(value), std::fabs(aicc(best))),
            "an AICc difference strays from its formula");
}

// The cells of a Markdown row, split at each "|" that no backslash escapes, padding and
// backslashes kept.
std::vector<std::string_view> markdownCells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 1;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '|') {
            cells.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return cells;
}

// What a Markdown reader makes of an escaped cell: each backslash dropped before the character
// it escapes.
std::string markdownUnescaped(std::string_view cell) {
    std::string text;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size())
            ++i;
        text += cell[i];
    }
    return text;
}

std::string blanksForControls(std::string_view name) {
    std::string text(name);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    return text;
}

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t pos = text.find(part); pos != std::string_view::npos;
         pos = text.find(part, pos + part.size()))
        ++count;
    return count;
}

// Braces that no backslash escapes pair up, and so do dollar signs.
bool latexGroupsClose(std::string_view line) {
    int depth = 0;
    std::size_t dollars = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '{')
            ++depth;
        else if (line[i] == '}' && --depth < 0)
            return false;
        else if (line[i] == '$')
            ++dollars;
    }
    return depth == 0 && dollars % 2 == 0;
}

// None of the characters that stop pdflatex or that it cannot show: control characters (but
// the line end), the line and paragraph separators, marks and overrides of direction, and the
// replacement character that an invalid byte becomes.
bool latexHoldsOnlySettableCharacters(std::string_view latex) {
    const bool control = std::any_of(latex.begin(), latex.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F;
    });
    if (control)
        return false;
    for (const std::string_view character : kReorderingCharacters)
        if (latex.find(character) != std::string_view::npos)
            return false;
    if (latex.find("\ufffd") != std::string_view::npos)
        return false;
    // The C1 controls, U+0080 to U+009F, are 0xC2 followed by 0x80 to 0x9F.
    for (std::size_t pos = latex.find('\xC2'); pos != std::string_view::npos;
         pos = latex.find('\xC2', pos + 1)) {
        const auto next = pos + 1 < latex.size() ? static_cast<unsigned char>(latex[pos + 1]) : 0;
        if (next >= 0x80 && next <= 0x9F)
            return false;
    }
    return true;
}

} // namespace

void ModelSetChecks::read(const ModelSet& set, const std::optional<ReadError>& error,
                          const CheckedLineSource& source, std::optional<std::size_t> count,
                          const ColumnLayout& columns) {
    if (error)
        checkRefusal(*error, source, count, columns);
    else
        checkSuccessfulRead(set, source, count, columns);
}

void ModelSetChecks::statistics(const ModelSet& set, const std::optional<Statistics>& statistics) {
    if (!statistics) {
        for (std::size_t i = 0; i < set.count(); ++i)
            require(set.hasK() || set.aic(i) >= kValueSentinel,
                    "an AIC below the sentinel was not found");
        return;
    }
    const std::size_t bestIndex = statistics->bestIndex();
    require(bestIndex >= 1 && bestIndex <= set.count(), "best model out of range");
    const ModelEntry best = statistics->best(set);
    require(statistics->smallestValue() == best.criterion && best.criterion < kValueSentinel,
            "smallest value is not the best's");
    require(best.delta == 0.0 && best.evidenceRatio == 1.0, "the best model's ratio is not 1");
    double sum = 0.0;
    for (std::size_t i = 0; i < set.count(); ++i) {
        const ModelEntry model = statistics->model(set, i);
        require(model.criterion >= best.criterion, "a smaller value than the best's");
        require(i + 1 >= bestIndex || model.delta > 0.0, "a tie did not go to the first");
        if (set.hasK())
            checkCriterion(*statistics, model, best);
        // A -0 would reach the tables as "-0".
        require(!std::signbit(model.delta) && std::isfinite(model.delta),
                "difference negative, -0 or infinite");
        require(model.weight >= 0.0 && model.weight <= 1.0, "weight outside [0, 1]");
        require(model.evidenceRatio >= 1.0, "evidence ratio below 1 or NaN");
        require(std::isfinite(log10EvidenceRatio(model.delta)), "log10 of the ratio is not finite");
        sum += model.weight;
    }
    require(std::fabs(sum - 1.0) <= 1e-9, "weights do not sum to 1");
}

void ModelSetChecks::report(const ModelSet& set, const Statistics& statistics,
                            std::string_view report, const std::vector<TableRow>& rows) {
    require(codePoints(report).has_value(), "report is not valid UTF-8");
    require(report.starts_with("Date: ") && report.ends_with("\r\n"), "report frame is wrong");
    std::vector<std::string_view> lines = split(report, '\n');
    lines.pop_back(); // after the last line end
    require(lines.size() == set.count() + kReportLinesBesidesRows,
            "report has the wrong line count");
    for (std::string_view& line : lines) {
        require(line.ends_with('\r'), "a report line does not end with CR LF");
        line.remove_suffix(1);
    }
    for (std::size_t i = 0; i < set.count(); ++i) {
        const std::size_t index = rows[i].index;
        const ModelEntry model = statistics.model(set, index);
        checkMasks(model, index + 1 == statistics.bestIndex());
        checkRow(model, lines[kFirstRowLine + i]);
    }
}

std::vector<TableRow> ModelSetChecks::fileOrder(const ModelSet& set, const Statistics& statistics) {
    std::vector<TableRow> rows;
    const Ranking ranking;
    Ranking::Walk walk = ranking.walk(set, statistics);
    for (TableRow row; walk.next(row);) {
        require(row.index == rows.size(), "file order is not file order");
        rows.push_back(row);
    }
    require(rows.size() == set.count(), "file order has the wrong number of rows");
    return rows;
}

std::vector<TableRow> ModelSetChecks::ranking(const ModelSet& set, const Statistics& statistics,
                                              const Ranking& ranking, std::optional<double> level) {
    std::vector<TableRow> rows;
    Ranking::Walk walk = ranking.walk(set, statistics);
    for (TableRow row; walk.next(row);)
        rows.push_back(row);
    require(rows.size() == set.count(), "the ranking has the wrong number of rows");
    std::vector<bool> seen(set.count(), false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        require(rows[i].index < set.count() && !seen[rows[i].index], "rows are not a permutation");
        seen[rows[i].index] = true;
        if (i == 0) {
            require(rows[i].rank == 1, "the first rank is not 1");
            continue;
        }
        const TableRow& above = rows[i - 1];
        const double value = statistics.rankValue(set, rows[i].index);
        const double aboveValue = statistics.rankValue(set, above.index);
        require(aboveValue < value || (aboveValue == value && above.index < rows[i].index),
                "rows are not in increasing value with ties in file order");
        require(rows[i].rank == (aboveValue == value ? above.rank : i + 1), "wrong rank");
        require(above.cumulativeWeight <= rows[i].cumulativeWeight, "cumulative weight fell");
    }
    checkCumulativeWeights(set, statistics, rows);
    checkConfidenceSet(set, statistics, rows, level);
    return rows;
}

void ModelSetChecks::tsv(const ModelSet& set, const Statistics& statistics, std::string_view tsv,
                         const std::vector<TableRow>& rows, const Ranking& ranking) {
    const std::vector<std::string> columns = columnNames(set, statistics, ranking);
    require(tsv.ends_with('\n'), "table does not end with a line end");
    tsv.remove_suffix(1);
    const std::vector<std::string_view> lines = split(tsv, '\n');
    require(lines.size() == set.count() + 1, "table has the wrong number of lines");
    requireHeader(split(lines[0], '\t'), columns);
    require(tsv.find('\0') == std::string_view::npos, "TSV holds a NUL byte");
    for (std::size_t i = 0; i < set.count(); ++i) {
        std::string name = withoutNul(set.name(rows[i].index));
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '\r' || c == '\t' || c == '\n'; },
            ' ');
        checkFields(set, statistics, split(lines[i + 1], '\t'), rows[i], columns, name);
    }
}

void ModelSetChecks::csv(const ModelSet& set, const Statistics& statistics, std::string_view csv,
                         const std::vector<TableRow>& rows, const Ranking& ranking) {
    const std::vector<std::string> columns = columnNames(set, statistics, ranking);
    const std::optional<std::vector<std::vector<std::string>>> records = csvRecords(csv);
    require(records.has_value(), "CSV does not follow RFC 4180");
    require(records->size() == set.count() + 1, "CSV has the wrong number of records");
    const auto views = [](const std::vector<std::string>& fields) {
        return std::vector<std::string_view>(fields.begin(), fields.end());
    };
    requireHeader(views((*records)[0]), columns);
    require(csv.find('\0') == std::string_view::npos, "CSV holds a NUL byte");
    for (std::size_t i = 0; i < set.count(); ++i)
        checkFields(set, statistics, views((*records)[i + 1]), rows[i], columns,
                    withoutNul(set.name(rows[i].index)));
}

void ModelSetChecks::json(const ModelSet& set, std::string_view json) {
    require(codePoints(json).has_value(), "JSON is not valid UTF-8");
    require(JsonChecker::arrayLength(json) == set.count(),
            "JSON is invalid or has the wrong count");
}

void ModelSetChecks::markdown(const ModelSet& set, const Statistics& statistics,
                              std::string_view markdown, const std::vector<TableRow>& rows,
                              const Ranking& ranking) {
    // The table for a paper carries its own default columns, a few of the machine tables'.
    const std::size_t columns =
        TableColumn::publishedIn(TableKind::of(ranking, set), statistics.criterion()).size();
    require(markdown.ends_with('\n'), "Markdown does not end with a line end");
    markdown.remove_suffix(1);
    const std::vector<std::string_view> lines = split(markdown, '\n');
    require(lines.size() == set.count() + 2, "Markdown has the wrong number of lines");
    const std::optional<std::size_t> width = codePoints(lines[0]);
    require(width.has_value(), "Markdown is not valid UTF-8");
    for (const std::string_view line : lines) {
        require(codePoints(line) == width, "Markdown lines differ in width");
        require(markdownCells(line).size() == columns, "Markdown row has the wrong cells");
    }
    for (std::size_t i = 0; i < set.count(); ++i) {
        const std::string cell = markdownUnescaped(markdownCells(lines[i + 2])[0].substr(1));
        const std::string name = blanksForControls(set.name(rows[i].index));
        require(cell.starts_with(name) &&
                    cell.find_first_not_of(' ', name.size()) == std::string::npos,
                "Markdown cell does not read back as the name");
    }
}

void ModelSetChecks::latex(const ModelSet& set, const Statistics& statistics,
                           std::string_view latex, const Ranking& ranking) {
    const std::size_t columns =
        TableColumn::publishedIn(TableKind::of(ranking, set), statistics.criterion()).size();
    require(latexHoldsOnlySettableCharacters(latex), "LaTeX holds a character pdflatex cannot set");
    require(latex.ends_with("\\bottomrule\n\\end{tabular}\n"), "LaTeX table is not closed");
    latex.remove_suffix(1);
    const std::vector<std::string_view> lines = split(latex, '\n');
    require(lines.size() == set.count() + 6, "LaTeX table has the wrong number of lines");
    for (std::size_t i = 2; i < lines.size() - 2; ++i) {
        if (i == 3) {
            require(lines[i] == "\\midrule", "LaTeX heading is not ruled off");
            continue;
        }
        require(occurrences(lines[i], " & ") == columns - 1, "LaTeX row has the wrong cells");
        require(lines[i].ends_with(" \\\\"), "LaTeX row does not end");
        require(latexGroupsClose(lines[i]), "LaTeX row leaves a group or mathematics open");
    }
}

void ModelSetChecks::chart(const ModelSet& set, std::string_view svg) {
    require(codePoints(svg).has_value(), "chart is not valid UTF-8");
    const std::size_t bars = std::min<std::size_t>(set.count(), 99) + (set.count() > 99 ? 1 : 0);
    require(occurrences(svg, "<g>") == bars, "chart has the wrong number of bars");
    require(occurrences(svg, "<") == occurrences(svg, ">"), "chart text holds markup");
    for (std::size_t pos = svg.find('&'); pos != std::string_view::npos;
         pos = svg.find('&', pos + 1)) {
        const std::string_view entity = svg.substr(pos);
        require(entity.starts_with("&amp;") || entity.starts_with("&lt;") ||
                    entity.starts_with("&gt;") || entity.starts_with("&quot;"),
                "chart holds a bare &");
    }
    require(std::none_of(svg.begin(), svg.end(),
                         [](char c) { return c != '\n' && static_cast<unsigned char>(c) < 0x20; }),
            "chart holds a control character");
}

void ModelSetChecks::commandTable(std::string_view tsv, bool firstRows) {
    if (tsv.ends_with('\n'))
        tsv.remove_suffix(1);
    const std::vector<std::string_view> lines = split(tsv, '\n');
    const std::vector<std::string_view> keys = split(lines.front(), '\t');
    const auto columnOf = [&](std::string_view key) {
        return static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
    };
    // The name columns hold text; every other cell is a figure, a count or a flag.
    const std::size_t names[] = {columnOf("model"), columnOf("parameter"), columnOf("term")};
    const std::size_t weight = columnOf("weight");
    // Each average with its limits, as the averages table names them.
    const std::array<std::array<std::size_t, 3>, 2> averages{
        {{columnOf("lower"), columnOf("estimate"), columnOf("upper")},
         {columnOf("full_lower"), columnOf("full_estimate"), columnOf("full_upper")}}};
    double weights = 0.0;
    for (std::size_t line = 1; line < lines.size(); ++line) {
        const std::vector<std::string_view> cells = split(lines[line], '\t');
        require(cells.size() == keys.size(), "a row of the command's table has its own columns");
        std::vector<double> values(cells.size(), std::numeric_limits<double>::quiet_NaN());
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (std::find(std::begin(names), std::end(names), c) != std::end(names))
                continue;
            require(cells[c].find("nan") == std::string_view::npos &&
                        cells[c].find("NaN") == std::string_view::npos,
                    "a figure of the command's table is NaN");
            std::from_chars(cells[c].data(), cells[c].data() + cells[c].size(), values[c]);
        }
        if (weight < cells.size())
            weights += values[weight];
        for (const auto& [lower, estimate, upper] : averages)
            if (upper < cells.size() && std::isfinite(values[estimate]))
                require(!(values[lower] > values[estimate]) && !(values[upper] < values[estimate]),
                        "an average lies outside its limits");
    }
    if (weight < keys.size() && lines.size() > 1)
        require(firstRows ? weights < 1.0 + 1e-9 : std::fabs(weights - 1.0) < 1e-9,
                "the weights of the command's table do not add up to 1");
}

} // namespace ostrel::fuzz
