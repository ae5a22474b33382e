// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/SummaryTableWriter.h"

#include "publication/LatexTable.h"
#include "publication/MarkdownTable.h"
#include "publication/PandocColumns.h"
#include "text/Utf8Text.h"
#include "writing/EscapedText.h"
#include "writing/NumberMask.h"
#include "writing/OutputBuffer.h"
#include "writing/Report.h"
#include "writing/TableColumn.h"
#include "writing/TableExport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {
namespace {

using Format = SummaryTableWriter::Format;
using Kind = SummaryTable::Kind;
using Cell = SummaryTable::Cell;

void writeText(std::ostream& out, std::string_view text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// --- Tables for scripts ---------------------------------------------------------------------

TableExport::Format exportFormat(Format format) {
    switch (format) {
    case Format::Tsv:
        return TableExport::Format::Tsv;
    case Format::Csv:
        return TableExport::Format::Csv;
    default:
        return TableExport::Format::Json;
    }
}

void appendScriptCell(OutputBuffer& out, Format format, Kind kind, const Cell& cell) {
    switch (kind) {
    case Kind::Text:
        TableExport::cellStyle(exportFormat(format)).appendText(out, cell.text);
        return;
    case Kind::Count:
        out.appendWhole(static_cast<std::size_t>(cell.number));
        return;
    case Kind::Weight:
    case Kind::Figure:
        // JSON has no infinity; TSV and CSV spell it as the model table does, with its sign.
        if (format == Format::Json && !std::isfinite(cell.number))
            out.append("null");
        else
            out.appendShortest(cell.number);
        return;
    }
}

void writeDelimited(std::ostream& out, Format format, const SummaryTable& table) {
    const char separator = format == Format::Tsv ? '\t' : ',';
    const std::string_view lineEnd = format == Format::Tsv ? "\n" : "\r\n";
    const CellStyle& style = TableExport::cellStyle(exportFormat(format));
    OutputBuffer text;
    const auto columns = table.columns();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            text.append(separator);
        style.appendText(text, columns[c].key);
    }
    text.append(lineEnd);
    for (const std::vector<Cell>& row : table.rows()) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                text.append(separator);
            appendScriptCell(text, format, columns[c].kind, row[c]);
        }
        text.append(lineEnd);
    }
    writeText(out, text.text());
}

void writeJson(std::ostream& out, const SummaryTable& table) {
    const CellStyle& style = TableExport::cellStyle(TableExport::Format::Json);
    OutputBuffer text;
    text.append('[');
    const auto columns = table.columns();
    for (std::size_t r = 0; r < table.rows().size(); ++r) {
        text.append(r == 0 ? "\n  {" : ",\n  {");
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                text.append(", ");
            style.appendText(text, columns[c].key);
            text.append(": ");
            appendScriptCell(text, Format::Json, columns[c].kind, table.rows()[r][c]);
        }
        text.append('}');
    }
    text.append("\n]\n");
    writeText(out, text.text());
}

// --- Tables for people ----------------------------------------------------------------------

// Text keeps every character but the control characters, which would break its lines.
void appendPlainText(OutputBuffer& out, std::string_view text) {
    EscapedText::append(out, text, {});
}

void appendPlainFigure(OutputBuffer& out, std::string_view figure) {
    out.append(figure);
}

constexpr CellStyle kPlainStyle{appendPlainText, "inf", appendPlainFigure};

// Without `digits`, a figure's own decimals; with them, those of its column, as the model table
// sets its criterion and its weights. A figure that is not finite reads as without them.
std::string peopleFigure(Kind kind, double value, std::optional<int> digits) {
    switch (kind) {
    case Kind::Count:
        return std::to_string(static_cast<std::size_t>(value));
    case Kind::Weight:
        return digits ? NumberMask::even(value, NumberMask::Form::Weight, *digits)
                      : NumberMask::weight(value);
    default:
        return digits && std::isfinite(value)
                   ? NumberMask::even(value, NumberMask::Form::Difference, *digits)
                   : SummaryTableWriter::figure(value);
    }
}

std::string escaped(std::string_view text, void (*append)(OutputBuffer&, std::string_view)) {
    OutputBuffer cell;
    append(cell, text);
    return std::string(cell.text());
}

// Every cell as it is written, before padding: the headings first, then the rows.
struct Grid {
    std::vector<bool> left; // for each column, whether it keeps to the left
    std::vector<std::vector<std::string>> lines;
    std::vector<std::size_t> widths;
};

Grid gridOf(const SummaryTable& table, const CellStyle& style, std::size_t narrowest,
            std::optional<int> digits = std::nullopt) {
    Grid grid;
    const auto columns = table.columns();
    std::vector<std::string> headings;
    for (const SummaryTable::Column& column : columns) {
        grid.left.push_back(column.kind == Kind::Text);
        headings.push_back(
            escaped(column.heading, style.appendHeading ? style.appendHeading : style.appendText));
    }
    grid.lines.push_back(std::move(headings));
    for (const std::vector<Cell>& row : table.rows()) {
        std::vector<std::string> line;
        for (std::size_t c = 0; c < columns.size(); ++c)
            line.push_back(columns[c].kind == Kind::Text
                               ? escaped(row[c].text, style.appendText)
                               : escaped(peopleFigure(columns[c].kind, row[c].number, digits),
                                         style.appendFigure));
        grid.lines.push_back(std::move(line));
    }
    grid.widths.assign(columns.size(), narrowest);
    for (const std::vector<std::string>& line : grid.lines)
        for (std::size_t c = 0; c < line.size(); ++c)
            grid.widths[c] = std::max(grid.widths[c], Utf8Text::length(line[c]));
    return grid;
}

// What comes before a line's first cell, between two cells and after the last.
struct LineFrame {
    std::string_view start;
    std::string_view between;
    std::string_view end;
};

template <typename AppendCell>
void appendLine(OutputBuffer& out, const Grid& grid, const LineFrame& frame,
                AppendCell appendCell) {
    out.append(frame.start);
    for (std::size_t c = 0; c < grid.widths.size(); ++c) {
        if (c > 0)
            out.append(frame.between);
        appendCell(c);
    }
    out.append(frame.end);
}

void appendPadded(OutputBuffer& out, const Grid& grid, std::size_t column, std::string_view cell) {
    const std::size_t blanks = grid.widths[column] - Utf8Text::length(cell);
    if (!grid.left[column])
        out.append(blanks, ' ');
    out.append(cell);
    if (grid.left[column])
        out.append(blanks, ' ');
}

void appendGridLine(OutputBuffer& out, const Grid& grid, const LineFrame& frame, std::size_t line) {
    appendLine(out, grid, frame,
               [&](std::size_t c) { appendPadded(out, grid, c, grid.lines[line][c]); });
}

void writeTextTable(std::ostream& out, const SummaryTable& table) {
    const std::string_view lineEnd = Report::kLineEnd;
    const LineFrame frame{"", "  ", lineEnd};
    const Grid grid = gridOf(table, kPlainStyle, 0);
    std::size_t width = 2 * (grid.widths.size() - 1);
    for (const std::size_t w : grid.widths)
        width += w;
    const std::string rule = std::string(width, '=') + std::string(lineEnd);
    OutputBuffer text;
    for (const std::string& line : table.heading()) {
        appendPlainText(text, line);
        text.append(lineEnd);
    }
    text.append(rule);
    appendGridLine(text, grid, frame, 0);
    text.append(rule);
    for (std::size_t line = 1; line < grid.lines.size(); ++line)
        appendGridLine(text, grid, frame, line);
    text.append(rule);
    for (const std::string& note : table.notes()) {
        text.append(lineEnd);
        appendPlainText(text, note);
        text.append(lineEnd);
    }
    writeText(out, text.text());
}

// A negative figure as mathematics, which pandoc sets with a minus sign that no line break
// parts from its digits, where it would break after a hyphen in a narrow column of its PDF, and
// which pdflatex sets without the sign U+2212 that its fonts lack.
void appendMarkdownFigure(OutputBuffer& out, std::string_view figure) {
    if (!figure.starts_with('-')) {
        out.append(figure);
        return;
    }
    out.append('$');
    out.append(figure);
    out.append('$');
}

const CellStyle& markdownStyle() {
    static const CellStyle style{MarkdownTable::cellStyle().appendText, "", appendMarkdownFigure,
                                 MarkdownTable::cellStyle().appendHeading};
    return style;
}

// Each figure column padded so that pandoc keeps its figures and headings in it.
void shareOutForPandoc(Grid& grid, const SummaryTable& table) {
    std::vector<PandocColumns::Column> columns;
    for (std::size_t c = 0; c < grid.widths.size(); ++c) {
        std::size_t widestCell = 0;
        for (std::size_t line = 1; line < grid.lines.size(); ++line)
            widestCell = std::max(widestCell, Utf8Text::length(grid.lines[line][c]));
        columns.push_back({grid.widths[c], widestCell, table.columns()[c].heading, !grid.left[c]});
    }
    grid.widths = PandocColumns::widths(columns);
}

// pandoc reads a paragraph that starts with "Table: " next to a table as its caption.
void writeMarkdown(std::ostream& out, const SummaryTable& table, int digits) {
    // A delimiter cell needs a colon and two dashes.
    constexpr std::size_t kNarrowestDelimiter = 3;
    const CellStyle& style = markdownStyle();
    const LineFrame frame{"| ", " | ", " |\n"};
    Grid grid = gridOf(table, style, kNarrowestDelimiter, digits);
    shareOutForPandoc(grid, table);
    OutputBuffer text;
    appendGridLine(text, grid, frame, 0);
    appendLine(text, grid, frame, [&](std::size_t c) {
        if (grid.left[c])
            text.append(':');
        text.append(grid.widths[c] - 1, '-');
        if (!grid.left[c])
            text.append(':');
    });
    for (std::size_t line = 1; line < grid.lines.size(); ++line)
        appendGridLine(text, grid, frame, line);
    text.append("\nTable: ");
    for (std::size_t line = 0; line < table.heading().size(); ++line) {
        if (line > 0)
            text.append(". ");
        style.appendText(text, table.heading()[line]);
    }
    text.append('\n');
    writeText(out, text.text());
}

// The heading goes before the tabular as comment lines: the caption is the paper's to set, in
// the table float around it, and a row of its own would widen the tabular to its length.
void writeLatex(std::ostream& out, const SummaryTable& table, int digits) {
    const CellStyle& style = LatexTable::cellStyle();
    const LineFrame frame{"", " & ", " \\\\\n"};
    const Grid grid = gridOf(table, style, 0, digits);
    OutputBuffer text;
    for (const std::string& line : table.heading()) {
        text.append("% ");
        appendPlainText(text, line);
        text.append('\n');
    }
    // No space before the first column or after the last, as booktabs' tables are set.
    text.append("\\begin{tabular}{@{}");
    for (const bool left : grid.left)
        text.append(left ? 'l' : 'r');
    text.append("@{}}\n\\toprule\n");
    appendGridLine(text, grid, frame, 0);
    text.append("\\midrule\n");
    for (std::size_t line = 1; line < grid.lines.size(); ++line)
        appendGridLine(text, grid, frame, line);
    text.append("\\bottomrule\n\\end{tabular}\n");
    writeText(out, text.text());
}

// The columns a paper prints, where none were chosen.
SummaryTable paperColumns(const SummaryTable& table) {
    std::vector<std::string> keys;
    for (const SummaryTable::Column& column : table.columns())
        if (column.inPaper)
            keys.emplace_back(column.key);
    return table.withColumns(keys);
}

} // namespace

void SummaryTableWriter::write(std::ostream& out, Format format, const SummaryTable& table,
                               std::optional<int> digits) {
    switch (format) {
    case Format::Text:
        writeTextTable(out, table);
        break;
    case Format::Tsv:
    case Format::Csv:
        writeDelimited(out, format, table);
        break;
    case Format::Json:
        writeJson(out, table);
        break;
    case Format::Markdown:
        writeMarkdown(out, paperColumns(table), digits.value_or(kDefaultDigits));
        break;
    case Format::Latex:
        writeLatex(out, paperColumns(table), digits.value_or(kDefaultDigits));
        break;
    }
}

std::string SummaryTableWriter::figure(double value) {
    constexpr int kDecimals = 4;
    constexpr int kSignificantDigits = 4;
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : value < 0.0 ? "-inf" : "inf";
    int decimals = kDecimals;
    if (value != 0.0)
        decimals =
            std::max(decimals, kSignificantDigits - 1 -
                                   static_cast<int>(std::floor(std::log10(std::fabs(value)))));
    return NumberMask::format(value, decimals, false);
}

} // namespace ostrel
