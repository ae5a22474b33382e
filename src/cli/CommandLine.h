// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "averaging/AveragingOptions.h"
#include "averaging/SummaryTable.h"
#include "model/Criterion.h"
#include "model/NameChanges.h"
#include "reading/ColumnLayout.h"
#include "writing/TableColumn.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// The arguments of ostrel-report, parsed.
struct CommandLine {
    enum class Action { Report, Help, Version };
    enum class Format { Text, Tsv, Csv, Json, Markdown, Latex, Svg };
    enum class WeightAxis { Full, Fitted };
    // The tables a line writes: the models' (the report, a table or the chart), or in its place
    // those of --average and --importance.
    enum class Table { Models, Averages, Importance };

    Action action = Action::Report;
    Format format = Format::Text;
    std::optional<std::size_t> count;
    bool sort = false;                     // rows ranked by increasing criterion value
    std::optional<double> confidenceLevel; // strictly between 0 and 1; implies sort
    std::string file;

    Criterion::Kind criterion = Criterion::Kind::Aic;
    std::optional<double> sampleSize; // a whole number from 1 to Criterion::kLargestCount
    std::optional<double> cHat;       // finite, at least 1
    std::optional<std::string> label; // the values' own name
    bool header = false;
    std::optional<ColumnChoice> nameColumn;
    std::optional<ColumnChoice> aicColumn;
    std::optional<ColumnChoice> kColumn;
    std::optional<ColumnChoice> logLikelihoodColumn; // ln L, read in the AIC's place
    std::optional<ColumnChoice> nColumn;             // each model's n, in place of --sample-size
    std::optional<FieldLayout::Separator> separator;
    std::optional<bool> decimalComma;

    // The tables': the keys of the columns, in order (empty for the format's own), and the
    // decimals of the Markdown and LaTeX tables' figures. Both serve the model table, or the
    // table that --average or --importance writes in its place.
    std::vector<std::string> tableColumns;
    std::optional<int> digits;
    // The names shown in place of the file's (--rename).
    NameChanges renames;
    // Inference from the whole set, written instead of the model table: parameters averaged,
    // each an estimate column and its standard error's, and the sums of weights of the terms.
    struct AveragedParameter {
        ColumnChoice estimate;
        ColumnChoice standardError;

        bool operator==(const AveragedParameter&) const = default;
    };
    std::vector<AveragedParameter> averages;
    std::optional<StandardErrorFormula> seFormula;
    std::optional<double> ciLevel; // strictly between 0 and 1
    bool importance = false;
    std::optional<ColumnChoice> termsColumn;

    // The chart's.
    std::optional<std::string> title; // in place of the weights' name; empty for none
    // The chart's bars of their own, or the tables' first rows, from 1 to WeightChart::kMostBars.
    std::optional<std::size_t> top;
    std::optional<WeightAxis> weightAxis;

    // The columns to read and the criterion to rank by, as the options give them: the averaged
    // parameters' columns are the layout's number columns, estimate and standard error in turn.
    ColumnLayout columns() const;
    // The columns of the model table asked for, for a set ranked by `criterion` and holding K
    // or not, or nothing, with the reason in `error`, when one is not in it; empty when none
    // were named, or when --average or --importance writes another table.
    std::optional<std::vector<ShownColumn>> tableColumnsFor(const Criterion& criterion, bool withK,
                                                            std::string& error) const;
    // Whether --average or --importance replaces the model table.
    bool infers() const { return !averages.empty() || importance; }
    // The tables written, as bits 1 << Table.
    unsigned tablesWritten() const;
    // Whether the model table is ranked for the options, ranked by the tables' --top as by
    // --sort; the chart is ranked whatever they say.
    bool ranks() const { return sort || top.has_value(); }
    // Whether the sums of weights of --importance join the averages' rows, one table in TSV and
    // CSV, which hold one table a file: the terms are then the averaged parameters, whose rows
    // carry the same counts and sums of weights.
    bool joinsImportance() const;
    // The columns of the summary table written, the averages' (joined by the importance's or
    // not) or the importance's; --columns names some of these.
    std::vector<SummaryTable::Column> summaryColumns() const;
    AveragingOptions averagingOptions() const;

    // Returns the parsed line, or puts a one-line reason into `error`.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args,
                                            std::string& error);

    static std::string usage();
};

} // namespace ostrel
