// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader as a model-set file, once reading every line and once
// reading a count of models taken from the first byte; then as models with K ranked by AICc for
// an n taken from the second byte, and as a file with a header line and quoted fields, once by
// AIC and once by AICc. Each time it computes the statistics and writes the report and every
// table, in file order and ranked, and the chart, checking what each must hold. The bytes are
// also read as a file in two halves at once, which must give what one pass gives.

#include "CheckedLineSource.h"
#include "FuzzCheck.h"
#include "LatexTable.h"
#include "MarkdownTable.h"
#include "ModelFileReader.h"
#include "ModelSetChecks.h"
#include "ModelSetReader.h"
#include "Ranking.h"
#include "Report.h"
#include "Statistics.h"
#include "StreamLineSource.h"
#include "TableExport.h"
#include "WeightChart.h"
#include "WorkerThreads.h"

#include <bit>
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
    const std::optional<ostrel::ReadError> error =
        count ? ostrel::ModelSetReader::readModelSet(source, *count, set, columns)
              : ostrel::ModelSetReader::readAllModels(source, set, columns);
    ModelSetChecks::read(set, error, source, count, columns);
    if (error)
        return;

    const std::optional<ostrel::Statistics> statistics =
        ostrel::Statistics::compute(set, columns.criterion);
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
    const auto halvesRead = ostrel::ModelFileReader::read(file, {.splitBytes = 0});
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
    return 0;
}
