// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandLine.h"
#include "files/ModelFileReader.h"
#include "model/Statistics.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace ostrel {

// ostrel-report: reads one model-set file, or standard input, and writes its report or table.
// Nothing reaches `out` unless the data is accepted; a failed write is reported and exits 1.
class ReportCommand {
public:
    enum ExitStatus { kSuccess = 0, kDataRefused = 1, kUsageError = 2 };

    // The file name that stands for `in`, and the name it is shown by.
    static constexpr const char* kStandardInput = "-";
    static constexpr const char* kStandardInputName = "standard input";

    static int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

private:
    static int report(const CommandLine& line, std::istream& in, std::ostream& out,
                      std::ostream& err);
    static ModelFileReader::Result readModels(const CommandLine& line, std::istream& in,
                                              ModelCells& cells);
    // The averages and sums of weights the line asks for; exit 1 with nothing on `out` when
    // the data is refused.
    static int writeInference(const CommandLine& line, const Statistics& statistics,
                              const ModelCells& cells, const std::string& name, std::ostream& out,
                              std::ostream& err);
    // Flushes `out`; a write that failed anywhere is told on `err` and gives exit status 1.
    static int finishOutput(std::ostream& out, std::ostream& err);
};

} // namespace ostrel
