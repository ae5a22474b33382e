// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"
#include "Ranking.h"

#include <ostream>

namespace ostrel {

struct CellStyle;

// A pipe table as GitHub and pandoc read it: a header row, a delimiter row that sets text
// columns to the left and figures to the right, and one row a model in the order of a ranking,
// with the columns of TableColumn and the report's number forms. LF line ends.
class MarkdownTable {
public:
    static void write(std::ostream& out, const ModelSet& set, const Ranking& ranking = {});
    // How Markdown names and figures are escaped, for other tables in the same format.
    static const CellStyle& cellStyle();
};

} // namespace ostrel
