// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "writing/TableColumn.h"

#include <ostream>

namespace ostrel {

// Machine-readable forms of a ModelSet and its Statistics for scripts, with the columns of
// TableColumn: numbers in shortest round-trip form, rows in the order of a Ranking. Rows are
// written as they are made, so the output is never held whole.
class TableExport {
public:
    enum class Format {
        Tsv,  // tab-separated, LF line ends; tabs and line breaks in names become blanks
        Csv,  // RFC 4180: comma-separated, CR LF line ends, names quoted where needed
        Json, // an array of objects, one per row
    };

    // The columns of `choice`, or all that the table can carry; its digits are not used.
    static void write(std::ostream& out, Format format, const ModelSet& set,
                      const Statistics& statistics, const Ranking& ranking = {},
                      const TableChoice& choice = {});
    // How the format quotes a name and writes an infinite number, for other tables in the same
    // format.
    static const CellStyle& cellStyle(Format format);
};

} // namespace ostrel
