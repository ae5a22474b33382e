// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "averaging/AveragingTables.h"
#include "cli/CommandOption.h"
#include "cli/CommandReference.h"
#include "messages/Messages.h"

#include <algorithm>
#include <string_view>

namespace ostrel {
namespace {

// The formats that write one table a file, as scripts read it.
bool oneTableAFile(CommandLine::Format format) {
    return format == CommandLine::Format::Tsv || format == CommandLine::Format::Csv;
}

// A column of --average as the option gave it: "4", or "b_age".
std::string written(const ColumnChoice& column) {
    return column.number != 0 ? std::to_string(column.number) : column.name;
}

// The options of --average and --importance that only make sense together: an empty text when
// they agree, else the reason.
std::string inferenceDisagreement(const CommandLine& line) {
    if (line.infers() && line.format == CommandLine::Format::Svg)
        return "--average and --importance write tables, not the chart: use another format than "
               "svg";
    if (line.importance && !line.termsColumn && line.averages.empty())
        return "--importance needs each model's terms: add --terms-column C, or --average EST=SE";
    const UserMessage::Fill format{"format",
                                   "-f " + std::string(CommandOption::formatName(line.format))};
    const bool twoTables = line.importance && !line.averages.empty() && !line.joinsImportance();
    if (twoTables && oneTableAFile(line.format))
        return messages::kOneTableAFile.text({format});
    if (twoTables && !line.tableColumns.empty())
        return messages::kColumnsOfTwoTables.text({format});
    return {};
}

// The keys of --columns that the summary table written lacks, or names twice: an empty text
// when there is none, else the reason.
std::string summaryColumnsRefused(const CommandLine& line) {
    const std::vector<SummaryTable::Column> columns = line.summaryColumns();
    for (std::size_t k = 0; k < line.tableColumns.size(); ++k) {
        const std::string& key = line.tableColumns[k];
        if (std::find(line.tableColumns.begin(), line.tableColumns.begin() + k, key) !=
            line.tableColumns.begin() + k)
            return messages::kColumnNamedTwice.text({{"column", key}});
        if (std::none_of(columns.begin(), columns.end(),
                         [&](const SummaryTable::Column& c) { return c.key == key; })) {
            std::string valid;
            for (const SummaryTable::Column& column : columns)
                valid.append(valid.empty() ? "" : ", ").append(column.key);
            const std::string_view table = line.averages.empty() ? AveragingTables::kImportanceName
                                                                 : AveragingTables::kAveragesName;
            return messages::kNoColumnInTable.text(
                {{"column", key}, {"table", std::string(table)}, {"columns", valid}});
        }
    }
    return {};
}

// Two of the columns the options choose that are one column: by one number, or by one name
// (with a header, a name and a number may turn out to be one column, which ColumnLayout finds
// once it is read). An empty text when there are none.
std::string columnChosenTwice(const std::vector<ChosenColumn>& chosen) {
    for (std::size_t second = 1; second < chosen.size(); ++second)
        for (std::size_t first = 0; first < second; ++first)
            if (chosen[first].column == chosen[second].column)
                return messages::kColumnChosenTwice.text({{"column", chosen[first].column.shown()},
                                                          {"first", chosen[first].role},
                                                          {"second", chosen[second].role}});
    return {};
}

// A --label that names the values as another column of the tables is named, which would give
// a table two columns of one name: an empty text when there is none.
std::string labelClash(const CommandLine& line) {
    if (!line.label)
        return {};
    const Criterion labelled = Criterion::labelled(*line.label);
    const std::vector<ShownColumn> every =
        TableColumn::shownIn(TableKind{true, true, true}, labelled);
    // The values' own column has the label's key; another of that key clashes.
    const auto named = std::count_if(every.begin(), every.end(), [&](const ShownColumn& column) {
        return column.key == labelled.key();
    });
    if (named < 2)
        return {};
    return "--label " + *line.label + " would name the values as the column " + labelled.key() +
           " is named: choose another name";
}

// The first option of those `given` that has no meaning in what `line` writes: an empty text
// when there is none, else the reason.
std::string outputRefused(const std::vector<const CommandOption*>& given, const CommandLine& line) {
    for (const CommandOption* option : given)
        if (!option->outputs.include(line))
            return messages::kUsedOnlyBy.text({{"option", std::string(option->longName)},
                                               {"outputs", option->outputs.described()}});
    return {};
}

// The options that only make sense together, checked once all are read: an empty text when
// they agree, else the reason.
std::string disagreement(const CommandLine& line, const std::vector<const CommandOption*>& given) {
    const Criterion::Kind kind = line.criterion;
    const std::string name = "--criterion " + Criterion(kind, 1.0).key();
    if (line.nColumn && line.sampleSize)
        return "--n-column gives each model's n, so it cannot go with --sample-size";
    // A header may name a column of each model's n.
    if (Criterion::needsSampleSize(kind) && !line.sampleSize && !line.nColumn && !line.header)
        return name + " needs the sample size n: add --sample-size N or --n-column C";
    if (Criterion::needsCHat(kind) && !line.cHat)
        return name + " needs the overdispersion factor: add --c-hat C (1 for none)";
    if (!Criterion::needsCHat(kind) && line.cHat)
        return "--c-hat is used only by --criterion qaic and qaicc";
    if (line.label && kind != Criterion::Kind::Aic)
        return "--label names values ranked as they are, so it cannot go with " + name;
    if (line.logLikelihoodColumn && line.aicColumn)
        return "--loglik-column is read in place of the AIC, so it cannot go with --aic-column";
    if (line.logLikelihoodColumn && line.label)
        return "--label names values ranked as they are, so it cannot go with --loglik-column";
    if (const std::string clash = labelClash(line); !clash.empty())
        return clash;
    if (line.decimalComma.value_or(false) && line.separator == FieldLayout::Separator::Comma)
        return messages::kDecimalCommaAmongCommas.text();
    if (const std::string unused = outputRefused(given, line); !unused.empty())
        return unused;
    // A header's columns are known once it is read, and checked then.
    std::string error;
    if (!line.header &&
        !line.tableColumnsFor(line.columns().criterion, line.columns().readsK(), error))
        return error;
    if (const std::string reason = inferenceDisagreement(line); !reason.empty())
        return reason;
    if (line.infers())
        if (const std::string refused = summaryColumnsRefused(line); !refused.empty())
            return refused;
    const std::vector<ChosenColumn> chosen = line.columns().chosenColumns();
    for (const ChosenColumn& choice : chosen) {
        if (choice.column.number == 0 && !line.header)
            return "the column \"" + choice.column.name +
                   "\" is named, which needs --header; without it give its number";
    }
    return columnChosenTwice(chosen);
}

} // namespace

std::string CommandLine::usage() {
    return "Usage: ostrel-report [OPTION]... FILE\n"
           "       ostrel-report -h | --help\n"
           "       ostrel-report --version\n"
           "\n"
           "Reads a model-set file (one model per line: a name, a tab, its AIC value) and\n"
           "writes each model's AIC, AIC difference, Akaike weight and evidence ratio.\n"
           "FILE may be a pipe; - reads standard input.\n"
           "\n" +
           CommandReference::helpOptions() +
           "\n"
           "Columns of the tables (tsv, csv, json, markdown, latex):\n" +
           CommandReference::helpColumns() + CommandReference::helpSummaryColumns() +
           CommandReference::helpExamples();
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine line;
    std::vector<const CommandOption*> given;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string> inlineValue;
        const auto options = CommandOption::all();
        const auto option = std::find_if(options.begin(), options.end(), [&](const auto& o) {
            return o.isNamedBy(arg, inlineValue);
        });
        if (option != options.end()) {
            std::string value = inlineValue.value_or("");
            if (option->takesValue() && !inlineValue) {
                if (i + 1 == args.size()) {
                    error = "option " + arg + " needs a value";
                    return std::nullopt;
                }
                value = args[++i];
            }
            if (!option->set(line, value, error))
                return std::nullopt;
            given.push_back(&*option);
            if (line.action != Action::Report) // --help and --version win over what follows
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
    error = disagreement(line, given);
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
    layout.logLikelihoodColumn = logLikelihoodColumn;
    layout.nColumn = nColumn;
    layout.separator = separator;
    layout.decimalComma = decimalComma;
    if (label)
        layout.criterion = Criterion::labelled(*label);
    else if (criterion != Criterion::Kind::Aic)
        layout.criterion =
            Criterion(criterion, Criterion::needsSampleSize(criterion) ? sampleSize : std::nullopt,
                      cHat.value_or(1.0));
    for (const AveragedParameter& parameter : averages) {
        const std::string option =
            "--average " + written(parameter.estimate) + "=" + written(parameter.standardError);
        layout.numberColumns.push_back({parameter.estimate, "the estimate of " + option});
        layout.numberColumns.push_back(
            {parameter.standardError, "the standard error of " + option});
    }
    if (termsColumn)
        layout.textColumn = ChosenColumn{*termsColumn, "the terms (--terms-column)"};
    return layout;
}

std::optional<std::vector<ShownColumn>>
CommandLine::tableColumnsFor(const Criterion& criterion, bool withK, std::string& error) const {
    // The summary tables' columns are checked with the other options, knowing no file.
    if (tableColumns.empty() || infers())
        return std::vector<ShownColumn>();
    return TableColumn::named(tableColumns, {ranks(), confidenceLevel.has_value(), withK},
                              criterion, error);
}

unsigned CommandLine::tablesWritten() const {
    using Outputs = CommandOption::Outputs;
    if (!infers())
        return Outputs::bit(Table::Models);
    unsigned tables = averages.empty() ? 0 : Outputs::bit(Table::Averages);
    if (importance && !joinsImportance())
        tables |= Outputs::bit(Table::Importance);
    return tables;
}

bool CommandLine::joinsImportance() const {
    return importance && !averages.empty() && !termsColumn && oneTableAFile(format);
}

std::vector<SummaryTable::Column> CommandLine::summaryColumns() const {
    return averages.empty() ? AveragingTables::importanceColumns()
                            : AveragingTables::averageColumns();
}

AveragingOptions CommandLine::averagingOptions() const {
    AveragingOptions options;
    options.formula = seFormula.value_or(options.formula);
    options.level = ciLevel.value_or(options.level);
    return options;
}

} // namespace ostrel
