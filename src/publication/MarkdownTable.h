// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "writing/TableColumn.h"

#include <ostream>

namespace ostrel {

// A pipe table as GitHub and pandoc read it: a header row, a delimiter row that sets text
// columns to the left and figures to the right, and one row a model in the order of a ranking:
// the columns a paper prints, or those chosen, each figure column to one number of decimals so
// that its figures line up on the point. LF line ends.
class MarkdownTable {
public:
    static void write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                      const Ranking& ranking = {}, const TableChoice& choice = {});
    // How Markdown names and figures are escaped, for other tables in the same format.
    static const CellStyle& cellStyle();
};

} // namespace ostrel
