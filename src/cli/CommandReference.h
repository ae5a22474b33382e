// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// ostrel-report's options (CommandOption::all()), the columns of its tables (TableColumn::all(),
// and AveragingTables' for the tables of --average and --importance) and examples with what
// they write, as --help shows them and as its manual page does.
struct CommandReference {
    // The parts of --help: each option or column with its meaning beside it, and the examples,
    // each after an empty line.
    static std::string helpOptions();
    static std::string helpColumns();
    // The columns of the tables of --average and --importance, each list under its heading.
    static std::string helpSummaryColumns();
    static std::string helpExamples();

    // The same as roff for the manual page.
    static std::string manualOptions();
    // The model table's columns, then those of --average's and --importance's tables.
    static std::string manualColumns();
    static std::string manualExamples();

    // The manual page's source with each of the lines below replaced by its part; nothing when
    // a line is not there exactly once.
    static std::optional<std::string> manualPage(std::string_view source);
    static constexpr std::string_view kOptionsMark = ".\\\" The options";
    static constexpr std::string_view kColumnsMark = ".\\\" The columns of the tables";
    static constexpr std::string_view kExamplesMark = ".\\\" The examples with their output";
};

} // namespace ostrel
