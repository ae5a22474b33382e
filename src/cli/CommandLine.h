// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// The arguments of ostrel-report, parsed.
struct CommandLine {
    enum class Action { Report, Help, Version };
    enum class Format { Text, Tsv, Csv, Json, Markdown, Latex, Svg };

    Action action = Action::Report;
    Format format = Format::Text;
    std::optional<std::size_t> count;
    bool sort = false;                     // rows ranked by increasing AIC
    std::optional<double> confidenceLevel; // strictly between 0 and 1; implies sort
    std::string file;

    // Returns the parsed line, or puts a one-line reason into `error`.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args,
                                            std::string& error);

    static std::string usage();
};

} // namespace ostrel
