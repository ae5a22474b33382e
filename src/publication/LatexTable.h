// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "writing/TableColumn.h"

#include <ostream>

namespace ostrel {

// A LaTeX tabular with the booktabs package's rules (\toprule, \midrule, \bottomrule): the
// columns a paper prints, or those chosen, each figure column to one number of decimals and set
// to the right, so that its figures line up on the point, and one row a model in the order of a
// ranking, ready for \input inside a table environment. LF line ends.
class LatexTable {
public:
    static void write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                      const Ranking& ranking = {}, const TableChoice& choice = {});
    // How LaTeX names and figures are escaped, for other tables in the same format.
    static const CellStyle& cellStyle();
};

} // namespace ostrel
