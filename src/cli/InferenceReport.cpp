// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/InferenceReport.h"

#include "averaging/AveragedEstimate.h"
#include "averaging/AveragingTables.h"
#include "averaging/ModelTerms.h"
#include "averaging/SummaryTableWriter.h"
#include "averaging/VariableImportance.h"
#include "writing/Report.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace ostrel {
namespace {

// The averaged parameters as the cells hold them: estimate and standard error in turn.
std::vector<ParameterColumns> parametersOf(const CommandLine& line, const ModelCells& cells) {
    std::vector<ParameterColumns> parameters;
    for (std::size_t p = 0; p < line.averages.size(); ++p) {
        const CommandLine::AveragedParameter& chosen = line.averages[p];
        parameters.push_back({cells.numberNames[2 * p], chosen.estimate.shown(),
                              chosen.standardError.shown(), cells.numbers[2 * p],
                              cells.numbers[2 * p + 1]});
    }
    return parameters;
}

std::variant<ModelTerms, AveragingRefusal> termsOf(const CommandLine& line, const ModelCells& cells,
                                                   std::span<const ParameterColumns> parameters,
                                                   const LineOfModel& lineOf) {
    if (!line.termsColumn)
        return ModelTerms::fromEstimates(parameters);
    ModelTerms terms;
    for (std::size_t model = 0; model < cells.texts.size(); ++model)
        if (auto refused = terms.addFormula(cells.texts[model]))
            return AveragingRefusal{.kind = refused->tooManyTerms
                                                ? AveragingRefusal::Kind::TooManyTerms
                                                : AveragingRefusal::Kind::OperatorNotExpanded,
                                    .line = lineOf(model),
                                    .column = line.termsColumn->shown(),
                                    .written = std::move(refused->written)};
    return terms;
}

// Of `refusal` and `later`, found after it, the one met first reading the file from the top;
// on one line, `refusal`.
AveragingRefusal metFirst(const std::optional<AveragingRefusal>& refusal,
                          const AveragingRefusal& later) {
    return !refusal || later.comesBefore(*refusal) ? later : *refusal;
}

SummaryTableWriter::Format tableFormat(CommandLine::Format format) {
    switch (format) {
    case CommandLine::Format::Tsv:
        return SummaryTableWriter::Format::Tsv;
    case CommandLine::Format::Csv:
        return SummaryTableWriter::Format::Csv;
    case CommandLine::Format::Json:
        return SummaryTableWriter::Format::Json;
    case CommandLine::Format::Markdown:
        return SummaryTableWriter::Format::Markdown;
    case CommandLine::Format::Latex:
        return SummaryTableWriter::Format::Latex;
    default:
        return SummaryTableWriter::Format::Text;
    }
}

// A table's JSON array without its last line end, to sit inside the object.
std::string jsonArray(const SummaryTable& table) {
    std::ostringstream array;
    SummaryTableWriter::write(array, SummaryTableWriter::Format::Json, table);
    std::string text = array.str();
    text.pop_back();
    return text;
}

// The first `rows` rows of `table`, with its notes: the terms of highest sums of weights.
SummaryTable firstRows(const SummaryTable& table, std::size_t rows) {
    SummaryTable first(table.heading(), {table.columns().begin(), table.columns().end()});
    for (std::size_t row = 0; row < std::min(rows, table.rows().size()); ++row)
        first.addRow(table.rows()[row]);
    for (const std::string& note : table.notes())
        first.addNote(note);
    return first;
}

} // namespace

std::variant<std::vector<SummaryTable>, AveragingRefusal>
InferenceReport::tables(const CommandLine& line, const Statistics& statistics,
                        const ModelCells& cells) {
    const std::size_t headerLines = line.header ? 1 : 0;
    const LineOfModel lineOf = [&](std::size_t model) { return model + 1 + headerLines; };
    const std::vector<ParameterColumns> parameters = parametersOf(line, cells);
    const std::string criterion = statistics.criterion().name();
    std::vector<SummaryTable> tables;
    std::optional<AveragingRefusal> refusal;
    if (!parameters.empty()) {
        auto averages = AveragedEstimate::ofEach(statistics.weights(), parameters,
                                                 line.averagingOptions(), lineOf);
        if (const auto* refused = std::get_if<AveragingRefusal>(&averages))
            refusal = *refused;
        else
            tables.push_back(
                AveragingTables::averages(std::get<std::vector<AveragedEstimate>>(averages),
                                          line.averagingOptions(), criterion));
    }
    if (line.importance) {
        const auto terms = termsOf(line, cells, parameters, lineOf);
        if (const auto* refused = std::get_if<AveragingRefusal>(&terms))
            refusal = metFirst(refusal, *refused);
        else if (!refusal)
            tables.push_back(AveragingTables::importance(
                VariableImportance(statistics.weights(), std::get<ModelTerms>(terms)), criterion));
    }
    if (refusal)
        return *refusal;
    if (line.joinsImportance()) {
        // The terms are the averaged parameters: each importance row is an averages row's
        // count and sum, so the averages table holds them, and the notes carry over.
        for (const std::string& note : tables.back().notes())
            tables.front().addNote(note);
        tables.pop_back();
    }
    for (SummaryTable& table : tables)
        table.rename(line.renames);
    // --top is refused where no table of the sums of weights is written; theirs comes last.
    if (line.top)
        tables.back() = firstRows(tables.back(), *line.top);
    if (!line.tableColumns.empty())
        for (SummaryTable& table : tables)
            table = table.withColumns(line.tableColumns);
    return tables;
}

void InferenceReport::write(std::ostream& out, const CommandLine& line,
                            const std::vector<SummaryTable>& tables) {
    const CommandLine::Format format = line.format;
    if (format == CommandLine::Format::Json && tables.size() == 2) {
        out << "{\"" << AveragingTables::kAveragesName << "\": " << jsonArray(tables[0]) << ",\n\""
            << AveragingTables::kImportanceName << "\": " << jsonArray(tables[1]) << "}\n";
        return;
    }
    // TSV and CSV hold one table (CommandLine refuses a second).
    const std::string_view between =
        format == CommandLine::Format::Text ? std::string_view(Report::kLineEnd) : "\n";
    for (std::size_t t = 0; t < tables.size(); ++t) {
        if (t > 0)
            out << between;
        SummaryTableWriter::write(out, tableFormat(format), tables[t], line.digits);
    }
}

} // namespace ostrel
