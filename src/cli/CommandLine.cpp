// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <charconv>

namespace ostrel {
namespace {

std::optional<std::size_t> parseCount(const std::string& text) {
    std::size_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 2)
        return std::nullopt;
    return value;
}

std::optional<CommandLine::Format> parseFormat(const std::string& text) {
    if (text == "text")
        return CommandLine::Format::Text;
    if (text == "tsv")
        return CommandLine::Format::Tsv;
    if (text == "json")
        return CommandLine::Format::Json;
    return std::nullopt;
}

// Splits "--name=value" so that both "--count 5" and "--count=5" work.
bool takesValue(const std::string& arg, const char* shortName, const char* longName,
                std::string& inlineValue) {
    const std::string longPrefix = std::string(longName) + "=";
    if (arg.starts_with(longPrefix)) {
        inlineValue = arg.substr(longPrefix.size());
        return true;
    }
    return arg == shortName || arg == longName;
}

} // namespace

const char* CommandLine::usage() {
    return "Usage: ostrel-report [-n N | --count N] [-f text|tsv|json | --format FORMAT] FILE\n"
           "       ostrel-report -h | --help\n"
           "       ostrel-report --version\n"
           "\n"
           "Reads a model-set file (one model per line: a name, a tab, its AIC value) and\n"
           "writes each model's AIC, AIC difference, Akaike weight and evidence ratio.\n"
           "FILE may be a pipe; - reads standard input.\n"
           "\n"
           "  -n, --count N     read exactly N lines (N >= 2); without it every line is read\n"
           "  -f, --format F    text (the report, CR LF line ends), tsv or json\n"
           "  -h, --help        show this help\n"
           "      --version     show the version\n";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine line;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        const bool isCount = takesValue(arg, "-n", "--count", value);
        const bool isFormat = !isCount && takesValue(arg, "-f", "--format", value);
        if (isCount || isFormat) {
            if (value.empty() && arg.find('=') == std::string::npos) {
                if (i + 1 == args.size()) {
                    error = "option " + arg + " needs a value";
                    return std::nullopt;
                }
                value = args[++i];
            }
            if (isCount) {
                line.count = parseCount(value);
                if (!line.count) {
                    error = "the count must be a whole number of at least 2, not \"" + value + "\"";
                    return std::nullopt;
                }
            } else if (auto format = parseFormat(value)) {
                line.format = *format;
            } else {
                error = "unknown format \"" + value + "\" (use text, tsv or json)";
                return std::nullopt;
            }
        } else if (arg == "-h" || arg == "--help") {
            line.action = Action::Help;
            return line;
        } else if (arg == "--version") {
            line.action = Action::Version;
            return line;
        } else if (arg.size() > 1 && arg[0] == '-') { // "-" alone is standard input
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (haveFile) {
            error = "only one file can be read";
            return std::nullopt;
        } else {
            line.file = arg;
            haveFile = true;
        }
    }
    if (!haveFile) {
        error = "no file given";
        return std::nullopt;
    }
    return line;
}

} // namespace ostrel
