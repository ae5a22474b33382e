// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CommandLine.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ostrel {

// One option of ostrel-report. The one list of them, all(), is what the command line is parsed
// by, what --help lists and what the manual page's OPTIONS section is written from, so a new
// option is one more entry there.
struct CommandOption {
    // Stores what the option says in `line`; `value` is empty for an option without one. False,
    // with the reason in `error`, when the value is refused.
    using Setter = bool (*)(CommandLine& line, const std::string& value, std::string& error);

    std::string_view shortName; // "-n", or empty
    std::string_view longName;  // "--count"
    std::string_view valueName; // "N", as in "--count N"; empty for an option without a value
    // What --help says of it, the lines of its entry parted by '\n'; the manual page fills them
    // into one paragraph. Empty for an option listed in the entry of the one above it.
    std::string_view help;
    // Sentences that only the manual page adds after the help's words, parted by '\n'; may be
    // empty.
    std::string_view details;
    Setter set;
    // Values worth trying, some of them refused, for an option with a value: the fuzzer draws
    // from them, so a new option is fuzzed as soon as it is here.
    std::span<const std::string_view> trials = {};

    bool takesValue() const { return !valueName.empty(); }
    // Whether `arg` is this option: "-n" or "--count", or for an option with a value also
    // "--count=5", whose value then goes into `inlineValue`.
    bool isNamedBy(const std::string& arg, std::optional<std::string>& inlineValue) const;

    static std::span<const CommandOption> all();
    // The name of a format as -f takes it: "tsv".
    static std::string_view formatName(CommandLine::Format format);
};

} // namespace ostrel
