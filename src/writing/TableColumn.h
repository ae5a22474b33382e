// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"
#include "OutputBuffer.h"
#include "Ranking.h"
#include "TableRow.h"

#include <span>
#include <string>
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
    // How a heading of the tables for people is written, where it differs from a name.
    void (*appendHeading)(OutputBuffer& out, std::string_view heading) = nullptr;
};

struct ShownColumn;

// One column of the tables (TSV, CSV, JSON, Markdown, LaTeX). The one list of them, all(),
// feeds every table writer and the command's help, so a new column is one more entry there.
struct TableColumn {
    // Which tables carry the column: all, ranked ones, those with a confidence set, or those of
    // a criterion worked out from the AIC and K.
    enum class Shown { Always, Ranked, WithConfidenceSet, WithComputedCriterion };
    // Where the tables for people set a cell: text to the left, figures to the right.
    enum class Align { Left, Right };

    // The TSV and CSV header and the JSON key, where {criterion} stands for the key of the
    // criterion ranked by ("delta_{criterion}") and {values} for that of the values read: aic,
    // or the label they were given.
    std::string_view key;
    Shown shown;
    std::string_view meaning; // one line for the help
    // The header of the Markdown and LaTeX tables, UTF-8, with the key's marks.
    std::string_view heading;
    Align align;
    void (*appendValue)(OutputBuffer& out, const ModelSet& set, const TableRow& row,
                        const CellStyle& style);

    bool isShown(const Ranking& ranking, const Criterion& criterion) const;
    // The key with its marks filled for `criterion`.
    std::string keyFor(const Criterion& criterion) const;
    // The heading with its marks filled for `criterion`: "\u2206AICc" for delta_{criterion}.
    std::string headingFor(const Criterion& criterion) const;
    // The key as the help lists it: the AIC's, with C, as in --criterion C, for the column that
    // only a criterion has.
    std::string helpKey() const;

    static std::span<const TableColumn> all();
    // The columns that rows in the order of `ranking` carry for `criterion`, in table order.
    static std::vector<ShownColumn> shownIn(const Ranking& ranking, const Criterion& criterion);
};

// A column of one table, with its key and heading for the criterion ranked by.
struct ShownColumn {
    const TableColumn* column;
    std::string key;
    std::string heading;
    const TableColumn* operator->() const { return column; }
};

} // namespace ostrel
