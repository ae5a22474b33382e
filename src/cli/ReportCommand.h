// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandLine.h"

#include <ostream>
#include <string>
#include <vector>

namespace ostrel {

// ostrel-report: reads one model-set file and writes its report or table. Nothing reaches `out`
// unless the whole run succeeds.
class ReportCommand {
public:
    enum ExitStatus { kSuccess = 0, kDataRefused = 1, kUsageError = 2 };

    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

private:
    static int report(const CommandLine& line, std::ostream& out, std::ostream& err);
};

} // namespace ostrel
