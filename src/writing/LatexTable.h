// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"
#include "Ranking.h"

#include <ostream>

namespace ostrel {

struct CellStyle;

// A LaTeX tabular with the booktabs package's rules (\toprule, \midrule, \bottomrule): the
// columns of TableColumn, the report's number forms and one row a model in the order of a
// ranking, ready for \input inside a table environment. LF line ends.
class LatexTable {
public:
    static void write(std::ostream& out, const ModelSet& set, const Ranking& ranking = {});
    // How LaTeX names and figures are escaped, for other tables in the same format.
    static const CellStyle& cellStyle();
};

} // namespace ostrel
