// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"
#include "Ranking.h"

#include <ostream>

namespace ostrel {

struct CellStyle;

// Machine-readable forms of a computed ModelSet for scripts, with the columns of TableColumn:
// numbers in shortest round-trip form, rows in the order of a Ranking. Rows are written as they
// are made, so the output is never held whole.
class TableExport {
public:
    enum class Format {
        Tsv,  // tab-separated, LF line ends; tabs and line breaks in names become blanks
        Csv,  // RFC 4180: comma-separated, CR LF line ends, names quoted where needed
        Json, // an array of objects, one per row
    };

    static void write(std::ostream& out, Format format, const ModelSet& set,
                      const Ranking& ranking = {});
    // How the format quotes a name and writes an infinite number, for other tables in the same
    // format.
    static const CellStyle& cellStyle(Format format);
};

} // namespace ostrel
