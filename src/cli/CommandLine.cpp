// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "TableColumn.h"
#include "WeightChart.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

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

// A whole number of observations from 1 to the largest the criteria compute with exactly.
std::optional<double> parseSampleSize(const std::string& text) {
    unsigned long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 1 ||
        static_cast<double>(value) > Criterion::kLargestCount)
        return std::nullopt;
    return static_cast<double>(value);
}

// c-hat, at least 1 and finite; "nan" and "inf" fail the comparisons.
std::optional<double> parseCHat(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !(value >= 1.0 && std::isfinite(value)))
        return std::nullopt;
    return value;
}

// A name that heads a column and the report: a letter, then letters, digits or underscores.
bool isLabel(const std::string& text) {
    constexpr std::size_t kLongestLabel = 16;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return !text.empty() && text.size() <= kLongestLabel && letter(text[0]) &&
           std::all_of(text.begin(), text.end(),
                       [&](char c) { return letter(c) || digit(c) || c == '_'; });
}

// How many of the best models the chart draws as bars of their own.
std::optional<std::size_t> parseTop(const std::string& text) {
    std::size_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 1 || value > WeightChart::kMostBars)
        return std::nullopt;
    return value;
}

// A column by number, counted from 1, or by its name in the header.
std::optional<ColumnChoice> parseColumn(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::size_t number = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (ec != std::errc() || number == 0)
            return std::nullopt;
        return ColumnChoice{number, {}};
    }
    return ColumnChoice{0, text};
}

bool setColumn(std::optional<ColumnChoice>& column, const std::string& value, std::string& error) {
    column = parseColumn(value);
    if (!column)
        error =
            "a column is a number counted from 1 or, with --header, a name, not \"" + value + "\"";
    return column.has_value();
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
    {nullptr, "--criterion",
     [](CommandLine& line, const std::string& value, std::string& error) {
         const auto kind = Criterion::kindNamed(value);
         if (!kind) {
             error = "unknown criterion \"" + value + "\" (use aic, aicc, bic, qaic or qaicc)";
             return false;
         }
         line.criterion = *kind;
         return true;
     }},
    {nullptr, "--sample-size",
     [](CommandLine& line, const std::string& value, std::string& error) {
         line.sampleSize = parseSampleSize(value);
         if (!line.sampleSize)
             error = "the sample size must be a whole number from 1 to 4503599627370496, not \"" +
                     value + "\"";
         return line.sampleSize.has_value();
     }},
    {nullptr, "--c-hat",
     [](CommandLine& line, const std::string& value, std::string& error) {
         line.cHat = parseCHat(value);
         if (!line.cHat)
             error = "c-hat must be a number of at least 1, such as 1.8, not \"" + value + "\"";
         return line.cHat.has_value();
     }},
    {nullptr, "--label",
     [](CommandLine& line, const std::string& value, std::string& error) {
         if (!isLabel(value)) {
             error = "a label is a letter followed by at most 15 letters, digits or "
                     "underscores, such as BIC, not \"" +
                     value + "\"";
             return false;
         }
         line.label = value;
         return true;
     }},
    {nullptr, "--title",
     [](CommandLine& line, const std::string& value, std::string&) {
         line.title = value;
         return true;
     }},
    {nullptr, "--top",
     [](CommandLine& line, const std::string& value, std::string& error) {
         line.top = parseTop(value);
         if (!line.top)
             error = "--top takes a whole number of models from 1 to " +
                     std::to_string(WeightChart::kMostBars) + ", not \"" + value + "\"";
         return line.top.has_value();
     }},
    {nullptr, "--weight-axis",
     [](CommandLine& line, const std::string& value, std::string& error) {
         if (value == "full")
             line.weightAxis = CommandLine::WeightAxis::Full;
         else if (value == "fit")
             line.weightAxis = CommandLine::WeightAxis::Fitted;
         else
             error = "unknown weight axis \"" + value + "\" (use full or fit)";
         return line.weightAxis.has_value();
     }},
    {nullptr, "--name-column",
     [](CommandLine& line, const std::string& value, std::string& error) {
         return setColumn(line.nameColumn, value, error);
     }},
    {nullptr, "--aic-column",
     [](CommandLine& line, const std::string& value, std::string& error) {
         return setColumn(line.aicColumn, value, error);
     }},
    {nullptr, "--k-column",
     [](CommandLine& line, const std::string& value, std::string& error) {
         return setColumn(line.kColumn, value, error);
     }},
};

// The options that only make sense together, checked once all are read: an empty text when
// they agree, else the reason.
std::string disagreement(const CommandLine& line) {
    const Criterion::Kind kind = line.criterion;
    const std::string name = "--criterion " + Criterion(kind, 1.0).key();
    if (Criterion::needsSampleSize(kind) && !line.sampleSize)
        return name + " needs the sample size n: add --sample-size N";
    if (!Criterion::needsSampleSize(kind) && line.sampleSize)
        return "--sample-size is used only by --criterion aicc, bic and qaicc";
    if (Criterion::needsCHat(kind) && !line.cHat)
        return name + " needs the overdispersion factor: add --c-hat C (1 for none)";
    if (!Criterion::needsCHat(kind) && line.cHat)
        return "--c-hat is used only by --criterion qaic and qaicc";
    if (line.label && kind != Criterion::Kind::Aic)
        return "--label names values ranked as they are, so it cannot go with " + name;
    if (line.kColumn && kind == Criterion::Kind::Aic)
        return "--k-column is used only by --criterion aicc, bic, qaic and qaicc";
    if (line.format != CommandLine::Format::Svg) {
        const std::pair<bool, std::string_view> chartOptions[] = {
            {line.title.has_value(), "--title"},
            {line.top.has_value(), "--top"},
            {line.weightAxis.has_value(), "--weight-axis"}};
        for (const auto& [given, option] : chartOptions)
            if (given)
                return std::string(option) + " is used only by the chart, -f svg";
    }
    for (const auto* column : {&line.nameColumn, &line.aicColumn, &line.kColumn}) {
        if (*column && (*column)->number == 0 && !line.header)
            return "the column \"" + (*column)->name +
                   "\" is named, which needs --header; without it give its number";
    }
    return {};
}

std::string_view shownWith(TableColumn::Shown shown) {
    switch (shown) {
    case TableColumn::Shown::Always:
        return "";
    case TableColumn::Shown::Ranked:
        return "(--sort) ";
    case TableColumn::Shown::WithConfidenceSet:
        return "(--confidence) ";
    case TableColumn::Shown::WithComputedCriterion:
        return "(--criterion) ";
    }
    return "";
}

// One entry of the help's column list: the key, then its meaning filled into lines of at most
// 79 characters beside it.
std::string columnEntry(const TableColumn& column) {
    constexpr std::size_t kIndent = 24;
    constexpr std::size_t kWidth = 79;
    std::string entry = "  " + column.helpKey();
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

// The same for the AICc example.
constexpr std::string_view kAiccExample =
    "  model\taic\tk\taicc\tdelta_aicc\tweight\n"
    "  A1\t204\t2\t204.7058823529412\t0\t0.6464786040808008\n"
    "  B1\t206\t3\t207.5\t2.7941176470588234\t0.1598892325833875\n"
    "  A2\t202\t6\t208.46153846153845\t3.755656108597285\t0.09886072568292911\n"
    "  B2\t206\t4\t208.66666666666666\t3.9607843137254903\t0.08922381121173158\n"
    "  C1\t214\t1\t214.22222222222223\t9.516339869281046\t0.005547626441151\n";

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
           "      --criterion C   rank by aic (the default), aicc, bic, qaic or qaicc, worked\n"
           "                      out from the AIC and K, the number of estimated parameters\n"
           "                      (the third field); the tables add the columns k and C, and\n"
           "                      delta_C takes the place of delta_aic\n"
           "      --sample-size N the number of observations n, for aicc, bic and qaicc\n"
           "      --c-hat C       the overdispersion factor (1 or more), for qaic and qaicc;\n"
           "                      above 1 it counts as one more parameter (K + 1)\n"
           "      --label NAME    the values already are NAME (AICc from elsewhere, BIC,\n"
           "                      WAIC): ranked as read, under NAME in the columns and heading\n"
           "      --header        the first line names the columns; fields may be quoted\n"
           "      --name-column C, --aic-column C, --k-column C\n"
           "                      the columns of the name, the AIC and K, by number from 1 or,\n"
           "                      with --header, by name; by default the first three, after\n"
           "                      a first column with no name (R's row names, pandas' index)\n"
           "      --title TEXT    the chart's title in place of the weights' name (\"AICc\n"
           "                      weights\"); an empty TEXT leaves the title out\n"
           "      --top N         the chart draws the best N models (1 to 99, the most) and\n"
           "                      one bar for the rest, with their number and total weight\n"
           "      --weight-axis A the chart's weight axis: full, from 0 to 1 (the default),\n"
           "                      or fit, ending just past the largest weight\n"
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
           std::string(kRankedExample) +
           "\n"
           "The same models ranked by AICc for n = 20 observations, each model's K in the\n"
           "third field (examples/worked-example-k.txt): A2, best by AIC, has six parameters\n"
           "and falls to third.\n"
           "\n"
           "  $ ostrel-report --criterion aicc --sample-size 20 --sort -f tsv \\\n"
           "        worked-example-k.txt | cut -f 1-6\n" +
           std::string(kAiccExample);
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
        } else if (arg == "--header") {
            line.header = true;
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
    error = disagreement(line);
    if (!error.empty())
        return std::nullopt;
    return line;
}

ColumnLayout CommandLine::columns() const {
    ColumnLayout layout;
    layout.header = header;
    layout.nameColumn = nameColumn;
    layout.aicColumn = aicColumn;
    layout.kColumn = kColumn;
    if (label)
        layout.criterion = Criterion::labelled(*label);
    else if (criterion != Criterion::Kind::Aic)
        layout.criterion = Criterion(criterion, sampleSize, cHat.value_or(1.0));
    return layout;
}

} // namespace ostrel
