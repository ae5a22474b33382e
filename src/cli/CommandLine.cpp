// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "TableColumn.h"

#include <algorithm>
#include <charconv>
#include <string_view>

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

// A level strictly between 0 and 1; "nan" fails both comparisons.
std::optional<double> parseLevel(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !(value > 0.0 && value < 1.0))
        return std::nullopt;
    return value;
}

struct FormatName {
    std::string_view name;
    CommandLine::Format format;
};

constexpr FormatName kFormats[] = {
    {"text", CommandLine::Format::Text},         {"tsv", CommandLine::Format::Tsv},
    {"csv", CommandLine::Format::Csv},           {"json", CommandLine::Format::Json},
    {"markdown", CommandLine::Format::Markdown}, {"latex", CommandLine::Format::Latex},
    {"svg", CommandLine::Format::Svg},
};

std::optional<CommandLine::Format> parseFormat(const std::string& text) {
    for (const FormatName& format : kFormats)
        if (format.name == text)
            return format.format;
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
    return (shortName != nullptr && arg == shortName) || arg == longName;
}

// Stores one option value; false, with the reason in `error`, when the value is refused.
using ValueSetter = bool (*)(CommandLine& line, const std::string& value, std::string& error);

struct ValueOption {
    const char* shortName; // none for long-only options
    const char* longName;
    ValueSetter set;
};

constexpr ValueOption kValueOptions[] = {
    {"-n", "--count",
     [](CommandLine& line, const std::string& value, std::string& error) {
         line.count = parseCount(value);
         if (!line.count)
             error = "the count must be a whole number of at least 2, not \"" + value + "\"";
         return line.count.has_value();
     }},
    {"-f", "--format",
     [](CommandLine& line, const std::string& value, std::string& error) {
         const auto format = parseFormat(value);
         if (!format) {
             error = "unknown format \"" + value +
                     "\" (use text, tsv, csv, json, markdown, latex or svg)";
             return false;
         }
         line.format = *format;
         return true;
     }},
    {nullptr, "--confidence",
     [](CommandLine& line, const std::string& value, std::string& error) {
         line.confidenceLevel = parseLevel(value);
         if (!line.confidenceLevel)
             error = "the confidence level must be a number between 0 and 1, such as 0.95, "
                     "not \"" +
                     value + "\"";
         line.sort = true;
         return line.confidenceLevel.has_value();
     }},
};

std::string_view shownWith(TableColumn::Shown shown) {
    switch (shown) {
    case TableColumn::Shown::Always:
        return "";
    case TableColumn::Shown::Ranked:
        return "(--sort) ";
    case TableColumn::Shown::WithConfidenceSet:
        return "(--confidence) ";
    }
    return "";
}

// One entry of the help's column list: the key, then its meaning filled into lines of at most
// 79 characters beside it.
std::string columnEntry(const TableColumn& column) {
    constexpr std::size_t kIndent = 24;
    constexpr std::size_t kWidth = 79;
    std::string entry = "  " + std::string(column.key);
    std::size_t lineStart = 0;
    const std::string meaning = std::string(shownWith(column.shown)) + std::string(column.meaning);
    std::size_t pos = 0;
    while (pos < meaning.size()) {
        const std::size_t wordEnd = std::min(meaning.find(' ', pos), meaning.size());
        const std::string_view word = std::string_view(meaning).substr(pos, wordEnd - pos);
        const bool lineFull = entry.size() - lineStart + 1 + word.size() > kWidth;
        if (entry.size() - lineStart < kIndent) {
            entry.resize(lineStart + kIndent, ' ');
        } else if (lineFull) {
            entry += '\n';
            lineStart = entry.size();
            entry.append(kIndent, ' ');
        } else {
            entry += ' ';
        }
        entry += word;
        pos = wordEnd + 1;
    }
    return entry + "\n";
}

std::string columnList() {
    std::string list;
    for (const TableColumn& column : TableColumn::all())
        list += columnEntry(column);
    return list;
}

// What the command in the help's example writes; a test runs it and compares.
constexpr std::string_view kRankedExample =
    "  model\taic\tweight\trank\tcumulative_weight\tin_confidence_set\n"
    "  A2\t202\t0.6093738418751871\t1\t0.6093738418751872\ttrue\n"
    "  A1\t204\t0.22417610841353866\t2\t0.8335499502887258\ttrue\n"
    "  B1\t206\t0.08246978148716128\t3\t0.9160197317758871\ttrue\n"
    "  B2\t206\t0.08246978148716128\t3\t0.9984895132630484\ttrue\n"
    "  C1\t214\t0.0015104867369516613\t5\t1\tfalse\n";

} // namespace

std::string CommandLine::usage() {
    return "Usage: ostrel-report [OPTION]... FILE\n"
           "       ostrel-report -h | --help\n"
           "       ostrel-report --version\n"
           "\n"
           "Reads a model-set file (one model per line: a name, a tab, its AIC value) and\n"
           "writes each model's AIC, AIC difference, Akaike weight and evidence ratio.\n"
           "FILE may be a pipe; - reads standard input.\n"
           "\n"
           "  -n, --count N       read exactly N lines (N >= 2); without it every line is read\n"
           "  -f, --format F      text (the report, CR LF line ends), tsv, csv or json;\n"
           "                      markdown or latex, tables in the report's number forms;\n"
           "                      svg, a chart of the weights, best first\n"
           "      --sort          rows in increasing AIC, ties in file order; the tables add\n"
           "                      the columns rank and cumulative_weight\n"
           "      --confidence P  also --sort, and the column in_confidence_set: the\n"
           "                      confidence set of models for the level P (0 < P < 1);\n"
           "                      the chart shades it\n"
           "  -h, --help          show this help\n"
           "      --version       show the version\n"
           "\n"
           "Columns of the tables (tsv, csv, json, markdown, latex):\n" +
           columnList() +
           "\n"
           "A ranked table, some of its columns, for the models of the documentation's\n"
           "example (examples/worked-example.txt):\n"
           "\n"
           "  $ ostrel-report --confidence 0.9 -f tsv worked-example.txt | cut -f 1,2,4,7-9\n" +
           std::string(kRankedExample);
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine line;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string value;
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : kValueOptions) {
            if (takesValue(arg, candidate.shortName, candidate.longName, value)) {
                option = &candidate;
                break;
            }
        }
        if (option != nullptr) {
            if (value.empty() && arg.find('=') == std::string::npos) {
                if (i + 1 == args.size()) {
                    error = "option " + arg + " needs a value";
                    return std::nullopt;
                }
                value = args[++i];
            }
            if (!option->set(line, value, error))
                return std::nullopt;
        } else if (arg == "--sort") {
            line.sort = true;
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
