// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader as a model-set file, once reading every line and once
// reading a count of models taken from the first byte, then computes the statistics and writes
// the report and every table, in file order and ranked, and the chart, checking what each must
// hold.

#include "CheckedLineSource.h"
#include "LatexTable.h"
#include "MarkdownTable.h"
#include "ModelSetChecks.h"
#include "ModelSetReader.h"
#include "Ranking.h"
#include "Report.h"
#include "Statistics.h"
#include "StreamLineSource.h"
#include "TableExport.h"
#include "WeightChart.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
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
                    const ostrel::Ranking& ranking) {
    std::ostringstream out;
    ostrel::TableExport::write(out, format, set, ranking);
    return out.str();
}

// The report and every table of one order of the rows.
void writeAndCheck(const ostrel::ModelSet& set, const ostrel::Ranking& ranking,
                   const std::vector<ostrel::TableRow>& rows) {
    using Format = ostrel::TableExport::Format;
    ModelSetChecks::report(set, ostrel::Report::build(set, kStamp, ranking), rows);
    ModelSetChecks::tsv(set, written(Format::Tsv, set, ranking), rows, ranking);
    ModelSetChecks::csv(set, written(Format::Csv, set, ranking), rows, ranking);
    ModelSetChecks::json(set, written(Format::Json, set, ranking));
    std::ostringstream markdown;
    ostrel::MarkdownTable::write(markdown, set, ranking);
    ModelSetChecks::markdown(set, markdown.str(), rows, ranking);
    std::ostringstream latex;
    ostrel::LatexTable::write(latex, set, ranking);
    ModelSetChecks::latex(set, latex.str(), ranking);
}

// `level` is the confidence level of the ranked tables, none for a ranking without a set.
void readAndReport(std::string_view bytes, std::optional<std::size_t> count,
                   std::size_t maxLineBytes, std::optional<double> level) {
    std::istringstream stream{std::string(bytes)};
    ostrel::StreamLineSource lines(stream, maxLineBytes);
    CheckedLineSource source(lines, bytes, maxLineBytes);
    ostrel::ModelSet set;
    const std::optional<ostrel::ReadError> error =
        count ? ostrel::ModelSetReader::readModelSet(source, *count, set)
              : ostrel::ModelSetReader::readAllModels(source, set);
    ModelSetChecks::read(set, error, source, count);
    if (error)
        return;

    const bool computed = ostrel::computeStatistics(set);
    ModelSetChecks::statistics(set, computed);
    if (!computed)
        return;

    const std::vector<ostrel::TableRow> fileRows = ModelSetChecks::fileOrder(set);
    writeAndCheck(set, ostrel::Ranking(), fileRows);

    const ostrel::Ranking ranked = ostrel::Ranking::byAic(set, level);
    const std::vector<ostrel::TableRow> rankedRows = ModelSetChecks::ranking(set, ranked, level);
    writeAndCheck(set, ranked, rankedRows);
    std::ostringstream chart;
    ostrel::WeightChart::write(chart, set, ranked, {"AIC", "fuzz.txt"});
    ModelSetChecks::chart(set, chart.str());
}

} // namespace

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
    return 0;
}
