// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/TableExport.h"

#include "writing/OrderedRowWriter.h"
#include "writing/OutputBuffer.h"
#include "writing/TableColumn.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {
namespace {

// A name keeps its characters but NUL, which ends the text for many readers of the file; it is
// shown as U+FFFD, as the report shows it.
void appendWithoutNul(OutputBuffer& out, std::string_view text) {
    // Each pass finds the next NUL from `start`; when there is none, `nul` is npos and substr
    // clamps the length, so the rest of the text goes out and the loop ends. Example: "a\0b"
    // appends "a", the replacement, then "b".
    for (std::size_t start = 0;;) {
        const std::size_t nul = text.find('\0', start);
        out.append(text.substr(start, nul - start));
        if (nul == std::string_view::npos)
            return;
        out.append("\xEF\xBF\xBD");
        start = nul + 1;
    }
}

// Names cannot hold tabs or line breaks in a TSV field: they would cut the row.
void appendTsvText(OutputBuffer& out, std::string_view text) {
    // The text is copied because a string_view cannot be changed in place; a NUL is still left for
    // appendWithoutNul to replace.
    std::string field(text);
    for (char& c : field)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    appendWithoutNul(out, field);
}

// RFC 4180: a field holding a comma, a quote or a line break is quoted, its quotes doubled.
void appendCsvText(OutputBuffer& out, std::string_view text) {
    // A field with no comma, quote, CR or LF is written bare, with only its NULs replaced.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        appendWithoutNul(out, text);
        return;
    }
    // Each quote is doubled before the whole field is quoted: a"b becomes "a""b".
    std::string field;
    for (char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    out.append('"');
    appendWithoutNul(out, field);
    out.append('"');
}

void appendJsonText(OutputBuffer& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.append('"');
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.append('\\');
            out.append(c);
        } else if (byte < 0x20) {
            out.append("\\u00");
            out.append(kHex[byte >> 4]);
            out.append(kHex[byte & 0xF]);
        } else {
            out.append(c);
        }
    }
    out.append('"');
}

// The delimited forms write an infinite number as "inf"; JSON writes null in its place, since JSON
// has no infinity.
constexpr CellStyle kTsvStyle{appendTsvText, "inf"};
constexpr CellStyle kCsvStyle{appendCsvText, "inf"};
constexpr CellStyle kJsonStyle{appendJsonText, "null"};

// What TSV and CSV differ in; writeDelimited uses nothing else of the format.
struct DelimitedForm {
    char separator;
    std::string_view lineEnd;
    CellStyle style;
};

void writeDelimited(std::ostream& out, const DelimitedForm& form, const ModelSet& set,
                    const Statistics& statistics, const Ranking& ranking,
                    std::span<const ShownColumn> columns) {
    // The lambda holds `columns` and `form` by reference, so both must outlive rows.write. Each
    // row's cells are joined by the separator and closed by the line end.
    OrderedRowWriter rows(set, statistics, ranking,
                          [&](OutputBuffer& text, std::size_t, const TableRow& row) {
                              for (std::size_t c = 0; c < columns.size(); ++c) {
                                  if (c > 0)
                                      text.append(form.separator);
                                  columns[c]->appendValue(text, row, form.style);
                              }
                              text.append(form.lineEnd);
                          });
    // Nothing goes out before the writer has what it needs.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            out << form.separator;
        // Header keys are written as they are, without the style's quoting.
        out << columns[c].key;
    }
    out << form.lineEnd;
    rows.write(out);
}

void writeJson(std::ostream& out, const ModelSet& set, const Statistics& statistics,
               const Ranking& ranking, std::span<const ShownColumn> columns) {
    // The first object gets no leading comma, and each object starts on its own line, indented two
    // spaces.
    OrderedRowWriter rows(set, statistics, ranking,
                          [&](OutputBuffer& text, std::size_t position, const TableRow& row) {
                              text.append(position == 0 ? "\n  {" : ",\n  {");
                              for (std::size_t c = 0; c < columns.size(); ++c) {
                                  text.append(c > 0 ? ", \"" : "\"");
                                  text.append(columns[c].key);
                                  text.append("\": ");
                                  columns[c]->appendValue(text, row, kJsonStyle);
                              }
                              text.append('}');
                          });
    // When no row is written this gives "[", a line break and "]".
    out << '[';
    rows.write(out);
    out << "\n]\n";
}

} // namespace

void TableExport::write(std::ostream& out, Format format, const ModelSet& set,
                        const Statistics& statistics, const Ranking& ranking,
                        const TableChoice& choice) {
    // The full list is built only when no columns were chosen; otherwise it stays empty and the
    // span points at the chosen columns, which must outlive the write.
    const std::vector<ShownColumn> allColumns =
        choice.columns.empty()
            ? TableColumn::shownIn(TableKind::of(ranking, set), statistics.criterion())
            : std::vector<ShownColumn>();
    const std::span<const ShownColumn> columns =
        choice.columns.empty() ? std::span<const ShownColumn>(allColumns) : choice.columns;
    // choice.digits and choice.logLikelihoodRead play no part in these formats.
    switch (format) {
    case Format::Tsv:
        writeDelimited(out, {'\t', "\n", kTsvStyle}, set, statistics, ranking, columns);
        break;
    case Format::Csv:
        writeDelimited(out, {',', "\r\n", kCsvStyle}, set, statistics, ranking, columns);
        break;
    case Format::Json:
        writeJson(out, set, statistics, ranking, columns);
        break;
    }
}

// Json and any value outside the enumerators leave the switch and get kJsonStyle.
const CellStyle& TableExport::cellStyle(Format format) {
    switch (format) {
    case Format::Tsv:
        return kTsvStyle;
    case Format::Csv:
        return kCsvStyle;
    case Format::Json:
        break;
    }
    return kJsonStyle;
}

} // namespace ostrel
