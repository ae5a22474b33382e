// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "averaging/SummaryTable.h"

#include <optional>
#include <ostream>
#include <string>

namespace ostrel {

// Writes a SummaryTable in the forms of the model table: for scripts, TSV, CSV (RFC 4180, CR LF)
// and a JSON array of objects, numbers in shortest round-trip form, infinities as inf or null;
// for people, text (CR LF, as the report) with the report's number forms, and for papers a
// Markdown pipe table with pandoc's caption line under it and a LaTeX booktabs tabular with its
// heading in comment lines above, both of the columns a paper prints unless columns were chosen
// (SummaryTable::Column::inPaper), their figures set as the model table's are: `digits` decimals
// (2 unless given), one more for the weights, the same in every row of a column, and a minus
// that no line break parts from its digits. Columns are padded to their widest cell, and in
// Markdown as pandoc needs to fit them to a page. Names are escaped as the model table's writers
// escape them.
class SummaryTableWriter {
public:
    enum class Format { Text, Tsv, Csv, Json, Markdown, Latex };

    static void write(std::ostream& out, Format format, const SummaryTable& table,
                      std::optional<int> digits = std::nullopt);

    // A figure for people: rounded to 4 decimals, or to more where that keeps fewer than 4
    // significant digits ("0.00001234"), trailing zeros dropped.
    static std::string figure(double value);
};

} // namespace ostrel
