// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "averaging/AveragingRefusal.h"
#include "averaging/SummaryTable.h"
#include "cli/CommandLine.h"
#include "model/Statistics.h"
#include "reading/ModelCells.h"

#include <ostream>
#include <variant>
#include <vector>

namespace ostrel {

// What --average and --importance write instead of the model table: the averaged estimates,
// the sums of weights by term, or both, one after the other, or in TSV and CSV as one table.
class InferenceReport {
public:
    // The tables the command line asks for, with the columns it names, from the weights of
    // `statistics` and the cells read beside the models; or the first refusal met reading the
    // file from the top. Where the importance joins the averages, one table: the averages',
    // whose rows carry each parameter's count of models and sum of weights, with the
    // importance's notes.
    static std::variant<std::vector<SummaryTable>, AveragingRefusal>
    tables(const CommandLine& line, const Statistics& statistics, const ModelCells& cells);

    // Two tables are written as each format allows: in text, Markdown and LaTeX one after the
    // other with an empty line between; in JSON as one object holding each table's array under
    // its name, "averages" and "importance". The Markdown and LaTeX tables take the line's
    // digits.
    static void write(std::ostream& out, const CommandLine& line,
                      const std::vector<SummaryTable>& tables);
};

} // namespace ostrel
