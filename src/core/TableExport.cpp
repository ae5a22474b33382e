// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableExport.h"

#include "OutputBuffer.h"
#include "TableColumn.h"

#include <string_view>
#include <vector>

namespace ostrel {
namespace {

// Names cannot hold tabs or line breaks in a TSV field: they would cut the row.
void appendTsvText(OutputBuffer& out, std::string_view text) {
    for (char c : text)
        out.append((c == '\t' || c == '\r' || c == '\n') ? ' ' : c);
}

// RFC 4180: a field holding a comma, a quote or a line break is quoted, its quotes doubled.
void appendCsvText(OutputBuffer& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(text);
        return;
    }
    out.append('"');
    for (char c : text) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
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

std::vector<const TableColumn*> shownColumns(const Ranking& ranking) {
    std::vector<const TableColumn*> columns;
    for (const TableColumn& column : TableColumn::all())
        if (column.isShown(ranking))
            columns.push_back(&column);
    return columns;
}

struct DelimitedForm {
    char separator;
    std::string_view lineEnd;
    CellStyle style;
};

void writeDelimited(OutputBuffer& out, const DelimitedForm& form, const ModelSet& set,
                    const Ranking& ranking) {
    const std::vector<const TableColumn*> columns = shownColumns(ranking);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            out.append(form.separator);
        out.append(columns[c]->key);
    }
    out.append(form.lineEnd);
    Ranking::Walk walk = ranking.walk(set);
    for (TableRow row; walk.next(row);) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                out.append(form.separator);
            columns[c]->appendValue(out, set, row, form.style);
        }
        out.append(form.lineEnd);
    }
}

void writeJson(OutputBuffer& out, const ModelSet& set, const Ranking& ranking) {
    static constexpr CellStyle kJsonStyle{appendJsonText, "null"};
    const std::vector<const TableColumn*> columns = shownColumns(ranking);
    out.append('[');
    Ranking::Walk walk = ranking.walk(set);
    std::string_view rowStart = "\n  {";
    for (TableRow row; walk.next(row);) {
        out.append(rowStart);
        rowStart = ",\n  {";
        for (std::size_t c = 0; c < columns.size(); ++c) {
            out.append(c > 0 ? ", \"" : "\"");
            out.append(columns[c]->key);
            out.append("\": ");
            columns[c]->appendValue(out, set, row, kJsonStyle);
        }
        out.append('}');
    }
    out.append("\n]\n");
}

} // namespace

void TableExport::write(std::ostream& out, Format format, const ModelSet& set,
                        const Ranking& ranking) {
    OutputBuffer buffer(out);
    switch (format) {
    case Format::Tsv:
        writeDelimited(buffer, {'\t', "\n", {appendTsvText, "inf"}}, set, ranking);
        break;
    case Format::Csv:
        writeDelimited(buffer, {',', "\r\n", {appendCsvText, "inf"}}, set, ranking);
        break;
    case Format::Json:
        writeJson(buffer, set, ranking);
        break;
    }
    buffer.flush();
}

} // namespace ostrel
