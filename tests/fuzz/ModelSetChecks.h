// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CheckedLineSource.h"
#include "model/ModelSet.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "model/TableRow.h"
#include "reading/ColumnLayout.h"
#include "reading/ReadError.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrel::fuzz {

// Properties that every result of the reader, the statistics, the report and the table exports
// must have, whatever the input; each check traps when one does not hold.
class ModelSetChecks {
public:
    // `count` is the number of models asked for, none when every line was read.
    static void read(const ModelSet& set, const std::optional<ReadError>& error,
                     const CheckedLineSource& source, std::optional<std::size_t> count,
                     const ColumnLayout& columns);
    // `statistics` are what computing them gave, none when it gave none.
    static void statistics(const ModelSet& set, const std::optional<Statistics>& statistics);
    // The rows of file order, and of a ranking with the ranked figures checked.
    static std::vector<TableRow> fileOrder(const ModelSet& set, const Statistics& statistics);
    static std::vector<TableRow> ranking(const ModelSet& set, const Statistics& statistics,
                                         const Ranking& ranking, std::optional<double> level);
    // `rows` in the order written, by `ranking`.
    static void report(const ModelSet& set, const Statistics& statistics, std::string_view report,
                       const std::vector<TableRow>& rows);
    static void tsv(const ModelSet& set, const Statistics& statistics, std::string_view tsv,
                    const std::vector<TableRow>& rows, const Ranking& ranking);
    static void csv(const ModelSet& set, const Statistics& statistics, std::string_view csv,
                    const std::vector<TableRow>& rows, const Ranking& ranking);
    static void json(const ModelSet& set, std::string_view json);
    static void markdown(const ModelSet& set, const Statistics& statistics,
                         std::string_view markdown, const std::vector<TableRow>& rows,
                         const Ranking& ranking);
    static void latex(const ModelSet& set, const Statistics& statistics, std::string_view latex,
                      const Ranking& ranking);
    static void chart(const ModelSet& set, std::string_view svg);
    // A TSV table that ostrel-report wrote for any options: no figure is NaN, a column of
    // weights adds up to 1, or to no more than 1 when `firstRows` (--top) kept only some, and
    // each average lies within its limits.
    static void commandTable(std::string_view tsv, bool firstRows);
};

} // namespace ostrel::fuzz
