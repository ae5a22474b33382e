// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"
#include "OutputBuffer.h"
#include "Ranking.h"
#include "TableRow.h"

#include <span>
#include <string_view>

namespace ostrel {

// What a table format decides for itself about a cell: how text is quoted and what stands for
// an infinite number.
struct CellStyle {
    void (*appendText)(OutputBuffer& out, std::string_view text);
    std::string_view infinity;
};

// One column of the TSV, CSV and JSON tables. The one list of them, all(), feeds every table
// writer and the command's help, so a new column is one more entry there.
struct TableColumn {
    // Which rows carry the column.
    enum class Shown { Always, Ranked, WithConfidenceSet };

    std::string_view key; // the TSV and CSV header, the JSON key
    Shown shown;
    std::string_view meaning; // one line for the help
    void (*appendValue)(OutputBuffer& out, const ModelSet& set, const TableRow& row,
                        const CellStyle& style);

    bool isShown(const Ranking& ranking) const;

    static std::span<const TableColumn> all();
};

} // namespace ostrel
