// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"
#include "OutputBuffer.h"
#include "Ranking.h"
#include "TableRow.h"

#include <span>
#include <string_view>
#include <vector>

namespace ostrel {

// What a table format decides for itself about a cell.
struct CellStyle {
    // How a name, or a heading, is quoted or escaped.
    void (*appendText)(OutputBuffer& out, std::string_view text);
    // What stands for an infinite number where numbers are written in shortest round-trip form.
    std::string_view infinity;
    // Set in the tables for people to read: numbers are written in the report's forms instead,
    // true and false as yes and no, and each figure passes through this on its way out.
    void (*appendFigure)(OutputBuffer& out, std::string_view figure) = nullptr;
};

// One column of the tables (TSV, CSV, JSON, Markdown, LaTeX). The one list of them, all(),
// feeds every table writer and the command's help, so a new column is one more entry there.
struct TableColumn {
    // Which rows carry the column.
    enum class Shown { Always, Ranked, WithConfidenceSet };
    // Where the tables for people set a cell: text to the left, figures to the right.
    enum class Align { Left, Right };

    std::string_view key; // the TSV and CSV header, the JSON key
    Shown shown;
    std::string_view meaning; // one line for the help
    std::string_view heading; // the header of the Markdown and LaTeX tables, UTF-8
    Align align;
    void (*appendValue)(OutputBuffer& out, const ModelSet& set, const TableRow& row,
                        const CellStyle& style);

    bool isShown(const Ranking& ranking) const;

    static std::span<const TableColumn> all();
    // The columns that rows in the order of `ranking` carry, in table order.
    static std::vector<const TableColumn*> shownIn(const Ranking& ranking);
};

} // namespace ostrel
