// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "writing/OutputBuffer.h"

#include <ostream>
#include <string>
#include <string_view>

namespace ostrel {

// The texts a report is stamped with, taken once when it is made.
struct ReportStamp {
    std::string dateText; // the system's short date form
    std::string timeText; // the system's short time form
    std::string fileText; // follows "File: "

    // Stamped now, as every program that makes a report stamps it.
    static ReportStamp now(std::string fileText);
};

// The results report: a dated header and one blank-padded row per model with its figures from
// `statistics`, in file order or the order of a ranking, every line ending in CR LF. The heading
// and the second column are of the criterion the statistics were computed by.
class Report {
public:
    static constexpr const char* kLineEnd = "\r\n";
    // The date, the file, a blank line and the heading between its rules come before the rows.
    static constexpr std::size_t kFirstRowLine = 6;

    // Writes the report row by row, so its whole text is never held in memory.
    static void write(std::ostream& out, const ModelSet& set, const Statistics& statistics,
                      const ReportStamp& stamp, const Ranking& ranking = {});
    // The same report as one text, for the window.
    static std::string build(const ModelSet& set, const Statistics& statistics,
                             const ReportStamp& stamp, const Ranking& ranking = {});

    // A name as its row shows it: cut to 8 characters, each character that would act on a
    // terminal or reorder or break the row as U+FFFD.
    static std::string shownName(std::string_view name);

    // One model's row, without its line end: its name cut to 8 characters and its criterion.
    static std::string row(const ModelEntry& model);
    static void appendRow(OutputBuffer& text, const ModelEntry& model);
};

} // namespace ostrel
