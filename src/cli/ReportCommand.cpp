// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ReportCommand.h"

#include "OstrelVersion.h"
#include "chart/WeightChart.h"
#include "cli/InferenceReport.h"
#include "files/ModelFileReader.h"
#include "messages/Messages.h"
#include "model/ModelSet.h"
#include "model/Ranking.h"
#include "model/RepeatedName.h"
#include "model/Statistics.h"
#include "publication/LatexTable.h"
#include "publication/MarkdownTable.h"
#include "writing/Report.h"
#include "writing/TableExport.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <new>
#include <string>
#include <system_error>
#include <variant>

namespace ostrel {
namespace {

constexpr const char* kProgram = "ostrel-report";

// The window's sentence, then the sentinel, which the window does not name; the values are
// called by the criterion's name.
std::string noLowAic(const std::string& name, const Criterion& criterion) {
    const std::string sentinel = std::to_string(static_cast<long long>(kValueSentinel));
    const UserMessage::Fill values{"values", criterion.name()};
    const std::string sentence =
        messages::kNoLowAic.text({values}) + " " +
        messages::kNoneBelowSentinel.text({values, {"sentinel", sentinel}});
    return messages::kInFile.text({{"file", name}, {"message", sentence}});
}

// The words that point to the fix of a refused field: the column it was read from and the
// option that chooses another, and the option that reads a decimal comma.
std::vector<std::string> hintsFor(const ReadError& refusal, const CommandLine& line) {
    using Kind = ReadError::Kind;
    std::vector<std::string> hints;
    const UserMessage::Fill column{"column", refusal.column};
    const auto kindIs = [&](std::initializer_list<Kind> kinds) {
        return std::find(kinds.begin(), kinds.end(), refusal.kind) != kinds.end();
    };
    // A first line of column names needs --header, not another column.
    if (refusal.namesColumns) {
        hints.push_back(messages::kUseHeader.text());
        return hints;
    }
    if (!refusal.column.empty() &&
        kindIs({Kind::NoAicValue, Kind::CommaInAic, Kind::PointWithDecimalComma}))
        hints.push_back(messages::kValuesReadFrom.text({column, {"values", refusal.values}}));
    if (!refusal.column.empty() && refusal.kind == Kind::NoLogLikelihood)
        hints.push_back(messages::kLogLikelihoodReadFrom.text({column}));
    if (!refusal.column.empty() && kindIs({Kind::NoKValue, Kind::BadKValue}))
        hints.push_back(messages::kKReadFrom.text({column}));
    if (!refusal.column.empty() && kindIs({Kind::NoNValue, Kind::BadNValue}))
        hints.push_back(messages::kNReadFrom.text({column}));
    if (refusal.kind == Kind::CommaInAic && !line.decimalComma &&
        line.separator != FieldLayout::Separator::Comma)
        hints.push_back(messages::kUseDecimalComma.text());
    if (refusal.kind == Kind::SemicolonFields)
        hints.push_back(messages::kReadWithSemicolons.text());
    return hints;
}

// The criterion the set is ranked by: the options', or the one the header's column of values
// names, with the n the file gave.
Criterion criterionOf(const CommandLine& line, const ModelCells& cells) {
    Criterion criterion = line.columns().criterion;
    if (cells.rankedAs)
        criterion = Criterion::labelled(*cells.rankedAs);
    if (cells.sampleSize)
        criterion = criterion.withSampleSize(*cells.sampleSize);
    return criterion;
}

// Two models of one name refused, naming both lines.
std::optional<ReadError> repeatedName(const ModelSet& set, const CommandLine& line) {
    const std::optional<RepeatedName> repeated = RepeatedName::find(set);
    if (!repeated)
        return std::nullopt;
    const std::size_t headerLines = line.header ? 1 : 0;
    ReadError error{ReadError::Kind::RepeatedName, repeated->repeat + 1 + headerLines,
                    std::string(set.name(repeated->repeat))};
    error.positions = {repeated->first + 1 + headerLines};
    return error;
}

// What the command line asks of the chart of a set ranked by `criterion`, read from `file`.
ChartOptions chartOptions(const CommandLine& line, std::string_view criterion,
                          std::string_view file) {
    ChartOptions options{criterion, file};
    if (line.title)
        options.title = *line.title;
    options.top = line.top;
    options.fittedAxis = line.weightAxis == CommandLine::WeightAxis::Fitted;
    return options;
}

} // namespace

int ReportCommand::run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                       std::ostream& err) {
    std::string error;
    const std::optional<CommandLine> line = CommandLine::parse(args, error);
    if (!line) {
        err << kProgram << ": " << error << "\n"
            << "Try '" << kProgram << " --help' for more information.\n";
        return kUsageError;
    }
    switch (line->action) {
    case CommandLine::Action::Help:
        out << CommandLine::usage();
        return finishOutput(out, err);
    case CommandLine::Action::Version:
        out << kProgram << " " << kShortVersion << "\n";
        return finishOutput(out, err);
    case CommandLine::Action::Report:
        break;
    }
    return report(*line, in, out, err);
}

int ReportCommand::finishOutput(std::ostream& out, std::ostream& err) {
    if (out) {
        errno = 0;
        out.flush();
        if (out)
            return kSuccess;
    }
    // The stream keeps no reason; the failed write, the stream's last call, leaves it in errno.
    const int cause = errno;
    const std::string message = cause != 0
                                    ? messages::kOutputNotWrittenBecause.text(
                                          {{"reason", std::generic_category().message(cause)}})
                                    : messages::kOutputNotWritten.text();
    err << kProgram << ": " << message << "\n";
    return kDataRefused;
}

ModelFileReader::Result ReportCommand::readModels(const CommandLine& line, std::istream& in,
                                                  ModelCells& cells) {
    const ModelFileReader::Options options{.count = line.count, .columns = line.columns()};
    if (line.file == kStandardInput)
        return ModelFileReader::read(ModelFileReader::OpenStream{in, kStandardInputName}, options,
                                     &cells);
    return ModelFileReader::read(line.file, options, &cells);
}

int ReportCommand::writeInference(const CommandLine& line, const Statistics& statistics,
                                  const ModelCells& cells, const std::string& name,
                                  std::ostream& out, std::ostream& err) {
    const auto tables = InferenceReport::tables(line, statistics, cells);
    if (const auto* refusal = std::get_if<AveragingRefusal>(&tables)) {
        err << kProgram << ": "
            << messages::kInFile.text({{"file", name}, {"message", refusal->message()}}) << "\n";
        return kDataRefused;
    }
    const auto& written = std::get<std::vector<SummaryTable>>(tables);
    InferenceReport::write(out, line, written);
    // Only the text table shows its notes, such as that the terms' counts differ: standard error
    // tells them whatever the format, leaving the tables as scripts read them.
    for (const SummaryTable& table : written)
        for (const std::string& note : table.notes())
            err << kProgram << ": " << messages::kInFile.text({{"file", name}, {"message", note}})
                << "\n";
    return kSuccess;
}

int ReportCommand::report(const CommandLine& line, std::istream& in, std::ostream& out,
                          std::ostream& err) {
    const std::string name =
        line.file == kStandardInput ? kStandardInputName : ModelFileReader::displayName(line.file);
    ModelCells cells;
    ModelFileReader::Result models = readModels(line, in, cells);
    if (const auto* failure = std::get_if<ModelFileReader::Failure>(&models)) {
        err << kProgram << ": " << failure->message << "\n";
        if (failure->refusal)
            for (const std::string& hint : hintsFor(*failure->refusal, line))
                err << kProgram << ": " << hint << "\n";
        if (failure->usageError) {
            err << "Try '" << kProgram << " --help' for more information.\n";
            return kUsageError;
        }
        return kDataRefused;
    }
    ModelSet& read = std::get<ModelSet>(models);
    const ModelSet& set = read;
    try {
        if (!line.renames.empty())
            read = line.renames.appliedTo(read);
        const Criterion criterion = criterionOf(line, cells);
        // The columns asked for are checked against what the file gave: a header may give K or
        // name the criterion.
        std::string columnsError;
        const std::optional<std::vector<ShownColumn>> columns =
            line.tableColumnsFor(criterion, set.hasK(), columnsError);
        if (!columns) {
            err << kProgram << ": " << columnsError << "\n"
                << "Try '" << kProgram << " --help' for more information.\n";
            return kUsageError;
        }
        if (const std::optional<ReadError> repeated = repeatedName(set, line)) {
            err << kProgram << ": "
                << messages::kInFile.text({{"file", name}, {"message", repeated->message()}})
                << "\n";
            return kDataRefused;
        }
        // The weights take memory of their own, so a lack of it is told as for the output.
        const std::optional<Statistics> statistics = Statistics::compute(set, criterion);
        if (!statistics) {
            err << kProgram << ": " << noLowAic(name, criterion) << "\n";
            return kDataRefused;
        }
        if (line.infers()) {
            if (const int status = writeInference(line, *statistics, cells, name, out, err);
                status != kSuccess)
                return status;
            return finishOutput(out, err);
        }
        // Every refusal of the data comes before this point: stdout gets nothing from refused
        // data. The chart is always in ranked order, and draws the rest past --top as one bar.
        const bool chart = line.format == CommandLine::Format::Svg;
        Ranking ranking = line.ranks() || chart
                              ? Ranking::bestFirst(set, *statistics, line.confidenceLevel)
                              : Ranking();
        if (line.top && !chart)
            ranking.keepFirst(*line.top);
        const TableChoice choice{*columns, line.digits.value_or(kDefaultDigits),
                                 cells.logLikelihoodRead || line.logLikelihoodColumn};
        switch (line.format) {
        case CommandLine::Format::Text:
            Report::write(out, set, *statistics, ReportStamp::now(name), ranking);
            break;
        case CommandLine::Format::Tsv:
            TableExport::write(out, TableExport::Format::Tsv, set, *statistics, ranking, choice);
            break;
        case CommandLine::Format::Csv:
            TableExport::write(out, TableExport::Format::Csv, set, *statistics, ranking, choice);
            break;
        case CommandLine::Format::Json:
            TableExport::write(out, TableExport::Format::Json, set, *statistics, ranking, choice);
            break;
        case CommandLine::Format::Markdown:
            MarkdownTable::write(out, set, *statistics, ranking, choice);
            break;
        case CommandLine::Format::Latex:
            LatexTable::write(out, set, *statistics, ranking, choice);
            break;
        case CommandLine::Format::Svg:
            WeightChart::write(out, set, *statistics, ranking,
                               chartOptions(line, statistics->criterion().name(), name));
            break;
        }
    } catch (const std::bad_alloc&) {
        err << kProgram << ": "
            << messages::kInFile.text(
                   {{"file", name}, {"message", messages::kOutOfMemoryWriting.text()}})
            << "\n";
        return kDataRefused;
    }
    return finishOutput(out, err);
}

} // namespace ostrel
