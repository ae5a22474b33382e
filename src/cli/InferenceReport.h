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
// the sums of weights by term, or both, one after the other.
class InferenceReport {
public:
    // The tables the command line asks for, from the weights of `statistics` and the cells read
    // beside the models; or the first refusal met reading the file from the top.
    static std::variant<std::vector<SummaryTable>, AveragingRefusal>
    tables(const CommandLine& line, const Statistics& statistics, const ModelCells& cells);

    // Two tables are written as each format allows: in text, TSV, CSV, Markdown and LaTeX one
    // after the other with an empty line between; in JSON as one object holding each table's
    // array under its name, "averages" and "importance".
    static void write(std::ostream& out, CommandLine::Format format,
                      const std::vector<SummaryTable>& tables);
};

} // namespace ostrel
