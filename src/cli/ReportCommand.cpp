// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ReportCommand.h"

#include "OstrelVersion.h"
#include "chart/WeightChart.h"
#include "cli/InferenceReport.h"
#include "messages/Messages.h"
#include "model/ModelSet.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "publication/LatexTable.h"
#include "publication/MarkdownTable.h"
#include "reading/ModelFileReader.h"
#include "writing/Report.h"
#include "writing/TableExport.h"

#include <cerrno>
#include <new>
#include <string>
#include <system_error>
#include <variant>

namespace ostrel {
namespace {

constexpr const char* kProgram = "ostrel-report";

// The window's sentence, then the sentinel, which the window does not name.
std::string noLowAic(const std::string& name) {
    const std::string sentinel = std::to_string(static_cast<long long>(kValueSentinel));
    const std::string sentence = messages::kNoLowAic.text() + " " +
                                 messages::kNoneBelowSentinel.text({{"sentinel", sentinel}});
    return messages::kInFile.text({{"file", name}, {"message", sentence}});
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
    InferenceReport::write(out, line.format, written);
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
        if (failure->refusal && failure->refusal->kind == ReadError::Kind::SemicolonFields)
            err << kProgram << ": " << messages::kReadWithSemicolons.text() << "\n";
        if (failure->refusal && failure->refusal->namesColumns)
            err << kProgram << ": " << messages::kUseHeader.text() << "\n";
        if (failure->usageError) {
            err << "Try '" << kProgram << " --help' for more information.\n";
            return kUsageError;
        }
        return kDataRefused;
    }
    const ModelSet& set = std::get<ModelSet>(models);
    try {
        // The weights take memory of their own, so a lack of it is told as for the output.
        const Criterion criterion = cells.sampleSize
                                        ? line.columns().criterion.withSampleSize(*cells.sampleSize)
                                        : line.columns().criterion;
        const std::optional<Statistics> statistics = Statistics::compute(set, criterion);
        if (!statistics) {
            err << kProgram << ": " << noLowAic(name) << "\n";
            return kDataRefused;
        }
        if (line.infers()) {
            if (const int status = writeInference(line, *statistics, cells, name, out, err);
                status != kSuccess)
                return status;
            return finishOutput(out, err);
        }
        // Every refusal of the data comes before this point: stdout gets nothing from refused
        // data. The chart is always in ranked order.
        const bool ranked = line.sort || line.format == CommandLine::Format::Svg;
        const Ranking ranking =
            ranked ? Ranking::bestFirst(set, *statistics, line.confidenceLevel) : Ranking();
        // The command line has checked the names against the same criterion.
        std::string unused;
        const std::vector<ShownColumn> columns =
            line.tableColumnsFor(statistics->criterion(), unused)
                .value_or(std::vector<ShownColumn>());
        const TableChoice choice{columns, line.digits.value_or(kDefaultDigits),
                                 line.logLikelihoodColumn.has_value()};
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
