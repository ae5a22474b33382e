// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader as a model-set file, once reading every line and once
// reading a count of models taken from the first byte, then computes the statistics, builds the
// report and both tables, checking what each must hold.

#include "CheckedLineSource.h"
#include "ModelSetChecks.h"
#include "ModelSetReader.h"
#include "Report.h"
#include "Statistics.h"
#include "StreamLineSource.h"
#include "TableExport.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using ostrel::fuzz::CheckedLineSource;
using ostrel::fuzz::ModelSetChecks;

// Short enough for the fuzzer's small inputs to reach the refusal of a long line.
constexpr std::size_t kShortLineLimit = 40;
constexpr std::size_t kFewestModels = 2;
constexpr std::size_t kMostModels = 99;

const ostrel::ReportStamp kStamp{"13.12.2026", "14:05", "fuzz.txt"};

void readAndReport(std::string_view bytes, std::optional<std::size_t> count,
                   std::size_t maxLineBytes) {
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

    ModelSetChecks::report(set, ostrel::Report::build(set, kStamp));
    std::ostringstream tsv;
    ostrel::TableExport::write(tsv, TableExport::Format::Tsv, set);
    ModelSetChecks::tsv(set, tsv.str());
    std::ostringstream json;
    ostrel::TableExport::write(json, TableExport::Format::Json, set);
    ModelSetChecks::json(set, json.str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readAndReport(bytes, std::nullopt, ostrel::StreamLineSource::kDefaultMaxLineBytes);
    if (size > 0) {
        const std::size_t count = kFewestModels + data[0] % (kMostModels - kFewestModels + 1);
        readAndReport(bytes, count, kShortLineLimit);
    }
    return 0;
}
