// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"
#include "OutputBuffer.h"
#include "Ranking.h"
#include "TableRow.h"

#include <span>
#include <string>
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
    // Which tables carry the column: all, ranked ones, those with a confidence set, or those of
    // a criterion worked out from the AIC and K.
    enum class Shown { Always, Ranked, WithConfidenceSet, WithComputedCriterion };

    // The TSV and CSV header and the JSON key, where {criterion} stands for the key of the
    // criterion ranked by ("delta_{criterion}") and {values} for that of the values read: aic,
    // or the label they were given.
    std::string_view key;
    Shown shown;
    std::string_view meaning; // one line for the help
    void (*appendValue)(OutputBuffer& out, const ModelSet& set, const TableRow& row,
                        const CellStyle& style);

    bool isShown(const Ranking& ranking, const Criterion& criterion) const;
    // The key with its marks filled for `criterion`.
    std::string keyFor(const Criterion& criterion) const;
    // The key as the help lists it: the AIC's, with C, as in --criterion C, for the column that
    // only a criterion has.
    std::string helpKey() const;

    static std::span<const TableColumn> all();
};

} // namespace ostrel
