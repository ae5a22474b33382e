// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader as a model-set file, once reading every line and once
// reading a count of models taken from the first byte; then as models with K ranked by AICc for
// an n taken from the second byte, and as a file with a header line and quoted fields, once by
// AIC and once by AICc. Each time it computes the statistics and writes the report and every
// table, in file order and ranked, and the chart, checking what each must hold. The bytes are
// also read as a file in two halves at once, which must give what one pass gives. Last, the
// first bytes pick options of ostrel-report, which the real command line parses; the rest is the
// file, read and written with those options by the checks above and by the command itself.

#include "CheckedLineSource.h"
#include "FuzzCheck.h"
#include "ModelSetChecks.h"
#include "chart/WeightChart.h"
#include "cli/CommandLine.h"
#include "cli/CommandOption.h"
#include "cli/ReportCommand.h"
#include "files/ModelFileReader.h"
#include "files/StreamLineSource.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "model/WorkerThreads.h"
#include "publication/LatexTable.h"
#include "publication/MarkdownTable.h"
#include "reading/ModelSetReader.h"
#include "writing/Report.h"
#include "writing/TableExport.h"

#include <array>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

using ostrel::fuzz::CheckedLineSource;
using ostrel::fuzz::ModelSetChecks;

// Short enough for the fuzzer's small inputs to reach the refusal of a long line.
constexpr std::size_t kShortLineLimit = 40;
constexpr std::size_t kFewestModels = 2;
constexpr std::size_t kMostModels = 99;

const ostrel::ReportStamp kStamp{"13.12.2026", "14:05", "fuzz.txt"};

std::string written(ostrel::TableExport::Format format, const ostrel::ModelSet& set,
                    const ostrel::Statistics& statistics, const ostrel::Ranking& ranking) {
    std::ostringstream out;
    ostrel::TableExport::write(out, format, set, statistics, ranking);
    return out.str();
}

// The report and every table of one order of the rows.
void writeAndCheck(const ostrel::ModelSet& set, const ostrel::Statistics& statistics,
                   const ostrel::Ranking& ranking, const std::vector<ostrel::TableRow>& rows) {
    using Format = ostrel::TableExport::Format;
    ModelSetChecks::report(set, statistics, ostrel::Report::build(set, statistics, kStamp, ranking),
                           rows);
    ModelSetChecks::tsv(set, statistics, written(Format::Tsv, set, statistics, ranking), rows,
                        ranking);
    ModelSetChecks::csv(set, statistics, written(Format::Csv, set, statistics, ranking), rows,
                        ranking);
    ModelSetChecks::json(set, written(Format::Json, set, statistics, ranking));
    std::ostringstream markdown;
    ostrel::MarkdownTable::write(markdown, set, statistics, ranking);
    ModelSetChecks::markdown(set, statistics, markdown.str(), rows, ranking);
    std::ostringstream latex;
    ostrel::LatexTable::write(latex, set, statistics, ranking);
    ModelSetChecks::latex(set, statistics, latex.str(), ranking);
}

// `level` is the confidence level of the ranked tables, none for a ranking without a set.
void readAndReport(std::string_view bytes, std::optional<std::size_t> count,
                   std::size_t maxLineBytes, std::optional<double> level,
                   const ostrel::ColumnLayout& columns = {}) {
    std::istringstream stream{std::string(bytes)};
    ostrel::StreamLineSource lines(stream, maxLineBytes);
    CheckedLineSource source(lines, bytes, maxLineBytes);
    ostrel::ModelSet set;
    ostrel::ModelCells cells;
    const std::optional<ostrel::ReadError> error =
        count ? ostrel::ModelSetReader::readModelSet(source, *count, set, columns, &cells)
              : ostrel::ModelSetReader::readAllModels(source, set, columns, &cells);
    ModelSetChecks::read(set, error, source, count, columns);
    if (error)
        return;

    // Every model's n, when a column gives it, is the criterion's.
    const std::optional<ostrel::Statistics> statistics = ostrel::Statistics::compute(
        set,
        cells.sampleSize ? columns.criterion.withSampleSize(*cells.sampleSize) : columns.criterion);
    ModelSetChecks::statistics(set, statistics);
    if (!statistics)
        return;

    const std::vector<ostrel::TableRow> fileRows = ModelSetChecks::fileOrder(set, *statistics);
    writeAndCheck(set, *statistics, ostrel::Ranking(), fileRows);

    const ostrel::Ranking ranked = ostrel::Ranking::bestFirst(set, *statistics, level);
    const std::vector<ostrel::TableRow> rankedRows =
        ModelSetChecks::ranking(set, *statistics, ranked, level);
    writeAndCheck(set, *statistics, ranked, rankedRows);
    std::ostringstream chart;
    ostrel::WeightChart::write(chart, set, *statistics, ranked,
                               {statistics->criterion().name(), "fuzz.txt"});
    ModelSetChecks::chart(set, chart.str());
}

// Reading in halves needs a file: one per fuzzing process, rewritten for each input.
class ScratchFile {
public:
    ScratchFile()
        : path_(std::filesystem::temp_directory_path() /
                ("ostrel-fuzz-" + std::to_string(::getpid()) + ".txt")) {}
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    const std::filesystem::path& holding(std::string_view bytes) const {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path_;
    }

private:
    std::filesystem::path path_;
};

// The bytes as a file parted at the line end after its middle, whatever its size, and read in
// two halves at once: the verdict and the models are those of one pass.
void readInHalves(std::string_view bytes) {
    static const ScratchFile scratch;
    const std::filesystem::path& file = scratch.holding(bytes);
    // Nothing else writes the scratch file: its reading again needs no pause.
    const auto halvesRead = ostrel::ModelFileReader::read(
        file, {.splitBytes = 0, .pauseBeforeRereading = std::chrono::milliseconds(0)});
    std::istringstream stream{std::string(bytes)};
    const auto onePassRead = ostrel::ModelFileReader::read(
        ostrel::ModelFileReader::OpenStream{stream, ostrel::ModelFileReader::displayName(file)},
        {});
    const auto* halvesFailure = std::get_if<ostrel::ModelFileReader::Failure>(&halvesRead);
    const auto* onePassFailure = std::get_if<ostrel::ModelFileReader::Failure>(&onePassRead);
    ostrel::fuzz::require(
        (halvesFailure == nullptr) == (onePassFailure == nullptr) &&
            (halvesFailure == nullptr || halvesFailure->message == onePassFailure->message),
        "the halves' verdict is not one pass's");
    if (halvesFailure != nullptr)
        return;
    const auto& halves = std::get<ostrel::ModelSet>(halvesRead);
    const auto& onePass = std::get<ostrel::ModelSet>(onePassRead);
    ostrel::fuzz::require(halves.count() == onePass.count(), "the halves hold other models");
    for (std::size_t i = 0; i < onePass.count(); ++i) {
        ostrel::fuzz::require(halves.name(i) == onePass.name(i) &&
                                  std::bit_cast<std::uint64_t>(halves.aic(i)) ==
                                      std::bit_cast<std::uint64_t>(onePass.aic(i)),
                              "a model read in halves differs from one pass's");
    }
}

// The most options one input picks: enough for a criterion with n, c-hat, a header, a delimiter
// and a decimal comma, four columns and a format.
constexpr std::size_t kMostOptions = 10;

struct FuzzedCommand {
    std::vector<std::string> args;
    std::string_view file;
};

// The first byte says how many options follow, each picked by two bytes: the option, then its
// value. The bytes after them are the file, read from standard input.
FuzzedCommand fuzzedCommand(std::string_view bytes) {
    FuzzedCommand command;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t pos = 0;
    const std::size_t count = bytes.empty() ? 0 : byte(pos++) % (kMostOptions + 1);
    // Every option of the command's one table, with the values it gives to try.
    const auto options = ostrel::CommandOption::all();
    for (std::size_t i = 0; i < count && pos + 1 < bytes.size(); ++i, pos += 2) {
        const ostrel::CommandOption& option = options[byte(pos) % options.size()];
        command.args.emplace_back(option.longName);
        if (option.takesValue())
            command.args.emplace_back(option.trials[byte(pos + 1) % option.trials.size()]);
    }
    command.args.emplace_back(ostrel::ReportCommand::kStandardInput);
    command.file = bytes.substr(std::min(pos, bytes.size()));
    return command;
}

// What the command writes: on success output, its figures held to their rules in a table of
// the command's `line`, and at most notes naming the program; refused, no output and one line
// naming the program, and the status says which refusal it was.
void checkCommandRun(const std::vector<std::string>& args,
                     const std::optional<ostrel::CommandLine>& line, std::string_view file) {
    std::istringstream in{std::string(file)};
    std::ostringstream out;
    std::ostringstream err;
    const int status = ostrel::ReportCommand::run(args, in, out, err);
    const std::string message = err.str();
    if (status == ostrel::ReportCommand::kSuccess) {
        ostrel::fuzz::require(!out.str().empty() &&
                                  (message.empty() || message.starts_with("ostrel-report: ")),
                              "an accepted file gave no output or a message not a note");
        if (line && line->action == ostrel::CommandLine::Action::Report &&
            line->format == ostrel::CommandLine::Format::Tsv)
            ModelSetChecks::commandTable(out.str(), line->top.has_value());
        return;
    }
    ostrel::fuzz::require(status == ostrel::ReportCommand::kDataRefused ||
                              status == ostrel::ReportCommand::kUsageError,
                          "the command exited with an unknown status");
    ostrel::fuzz::require(out.str().empty(), "refused data reached the output");
    ostrel::fuzz::require(message.starts_with("ostrel-report: ") && message.ends_with("\n"),
                          "a refusal does not name the program on a line of its own");
}

// The options the first bytes pick, parsed as the command line parses them; a line it accepts
// reads the rest of the bytes with those columns and criterion through the checks, and the
// command itself writes the format asked for.
void runFuzzedCommand(std::string_view bytes) {
    const FuzzedCommand command = fuzzedCommand(bytes);
    std::string error;
    const std::optional<ostrel::CommandLine> line = ostrel::CommandLine::parse(command.args, error);
    ostrel::fuzz::require(line.has_value() == error.empty(),
                          "the command line was refused without a reason, or with one accepted");
    checkCommandRun(command.args, line, command.file);
    if (!line)
        return;
    readAndReport(command.file, line->count, ostrel::StreamLineSource::kDefaultMaxLineBytes,
                  line->confidenceLevel, line->columns());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Two threads on any machine, so that the halves are read at once.
    ostrel::WorkerThreads::fix(2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The last byte picks a level in (0, 1), or none when it is even.
    std::optional<double> level;
    if (size > 0 && data[size - 1] % 2 == 1)
        level = (data[size - 1] + 1) / 257.0;
    readAndReport(bytes, std::nullopt, ostrel::StreamLineSource::kDefaultMaxLineBytes, level);
    if (size > 0) {
        const std::size_t count = kFewestModels + data[0] % (kMostModels - kFewestModels + 1);
        readAndReport(bytes, count, kShortLineLimit, level);
    }
    readInHalves(bytes);
    // n from 1 to 64, so that K often leaves too few observations, and at times a huge n.
    ostrel::ColumnLayout aicc;
    const double n = size > 1 && data[1] == 0xFF ? ostrel::Criterion::kLargestCount
                                                 : 1.0 + (size > 1 ? data[1] % 64 : 20);
    aicc.criterion = ostrel::Criterion(ostrel::Criterion::Kind::Aicc, n);
    readAndReport(bytes, std::nullopt, ostrel::StreamLineSource::kDefaultMaxLineBytes, level, aicc);
    ostrel::ColumnLayout header;
    header.header = true;
    readAndReport(bytes, std::nullopt, ostrel::StreamLineSource::kDefaultMaxLineBytes, level,
                  header);
    aicc.header = true;
    readAndReport(bytes, std::nullopt, ostrel::StreamLineSource::kDefaultMaxLineBytes, level, aicc);
    runFuzzedCommand(bytes);
    return 0;
}
