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

    // The outputs an option is used by: the formats it goes with and the tables it serves, each
    // a set of bits, 1 << the enumerator. Given for another output, the option is refused.
    struct Outputs {
        // Bits 0 to Format::Svg and to Table::Importance, the last of each.
        static constexpr unsigned kEveryFormat =
            (2u << static_cast<unsigned>(CommandLine::Format::Svg)) - 1;
        static constexpr unsigned kEveryTable =
            (2u << static_cast<unsigned>(CommandLine::Table::Importance)) - 1;

        unsigned formats = kEveryFormat;
        unsigned tables = kEveryTable;

        static constexpr unsigned bit(CommandLine::Format format) {
            return 1u << static_cast<unsigned>(format);
        }
        static constexpr unsigned bit(CommandLine::Table table) {
            return 1u << static_cast<unsigned>(table);
        }
        bool all() const { return formats == kEveryFormat && tables == kEveryTable; }
        // Whether `line` writes one of these outputs: its format is one of these, and so is one
        // of the tables it writes.
        bool include(const CommandLine& line) const;
        // The outputs as a reader knows them: "-f markdown and latex", "the model table and
        // --importance".
        std::string described() const;
    };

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
    Outputs outputs = {};

    bool takesValue() const { return !valueName.empty(); }
    // Whether `arg` is this option: "-n" or "--count", or for an option with a value also
    // "--count=5", whose value then goes into `inlineValue`.
    bool isNamedBy(const std::string& arg, std::optional<std::string>& inlineValue) const;

    static std::span<const CommandOption> all();
    // The name of a format as -f takes it: "tsv".
    static std::string_view formatName(CommandLine::Format format);
};

} // namespace ostrel
