// SPDX-License-Identifier: GPL-3.0-or-later
// The report's in-process cost: reading a model-set file from memory, the statistics and the
// report text, and the report builder on its own; the rows of a large set written as the report
// and as tables; the statistics and ranking of a large set; and the weight chart of a large set.

#include "chart/WeightChart.h"
#include "files/StreamLineSource.h"
#include "model/ModelSet.h"
#include "model/Ranking.h"
#include "model/RepeatedName.h"
#include "model/Statistics.h"
#include "reading/ModelSetReader.h"
#include "writing/Report.h"
#include "writing/TableExport.h"

#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

namespace {

const ostrel::ReportStamp kStamp{"13/12/2026", "14:05", "models.txt"};

// A model-set file of `count` models, the same on every run: names M1, M2, ... and AIC values
// with four decimals, spread over 100 units so that the weights and ratios take many forms.
std::string modelSetText(std::size_t count) {
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<long> tenThousandths(10'000'000, 11'000'000);
    std::string text;
    std::array<char, 32> number{};
    for (std::size_t i = 1; i <= count; ++i) {
        const double aic = static_cast<double>(tenThousandths(random)) / 10'000.0;
        const auto end =
            std::to_chars(number.begin(), number.end(), aic, std::chars_format::fixed, 4);
        text += "M" + std::to_string(i) + "\t" + std::string(number.begin(), end.ptr) + "\r\n";
    }
    return text;
}

// A model set read from `text` and its statistics.
struct ComputedSet {
    ostrel::ModelSet set;
    ostrel::Statistics statistics;
};

std::optional<ComputedSet> readAndCompute(const std::string& text, std::size_t count) {
    std::istringstream stream(text);
    ostrel::StreamLineSource source(stream);
    ostrel::ModelSet set;
    if (ostrel::ModelSetReader::readModelSet(source, count, set))
        return std::nullopt;
    std::optional<ostrel::Statistics> statistics = ostrel::Statistics::compute(set);
    if (!statistics)
        return std::nullopt;
    return ComputedSet{std::move(set), std::move(*statistics)};
}

// The generated set of the benchmark's count of models, computed; nothing, and the benchmark
// skipped with the reason, when it is refused.
std::optional<ComputedSet> computedSetOrSkip(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::optional<ComputedSet> computed = readAndCompute(modelSetText(count), count);
    if (!computed)
        state.SkipWithError("the generated model set was refused");
    return computed;
}

// What the window does after a file is chosen: read the count of models, compute, report.
void readComputeReport(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::string text = modelSetText(count);
    if (!readAndCompute(text, count)) {
        state.SkipWithError("the generated model set was refused");
        return;
    }
    for (auto _ : state) {
        const std::optional<ComputedSet> computed = readAndCompute(text, count);
        const std::string report =
            ostrel::Report::build(computed->set, computed->statistics, kStamp);
        benchmark::DoNotOptimize(report.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(readComputeReport)->Arg(5)->Arg(99)->Unit(benchmark::kMicrosecond);

// The report builder alone, on a model set already computed.
void buildReport(benchmark::State& state) {
    const std::optional<ComputedSet> computed = computedSetOrSkip(state);
    if (!computed)
        return;
    for (auto _ : state) {
        const std::string report =
            ostrel::Report::build(computed->set, computed->statistics, kStamp);
        benchmark::DoNotOptimize(report.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(buildReport)->Arg(99)->Unit(benchmark::kMicrosecond);

// A stream that only counts what it is given: writing to it costs the writer's work alone.
class CountingBuffer : public std::streambuf {
public:
    std::size_t count() const { return count_; }

protected:
    std::streamsize xsputn(const char*, std::streamsize count) override {
        count_ += static_cast<std::size_t>(count);
        return count;
    }
    int_type overflow(int_type c) override {
        count_ += traits_type::eq_int_type(c, traits_type::eof()) ? 0 : 1;
        return traits_type::not_eof(c);
    }

private:
    std::size_t count_ = 0;
};

enum class Rows { Report, Tsv, SortedJson };

// Every row of a computed set written out, as the text report in file order, a TSV table in
// file order, or a JSON table ranked with a confidence set (the ranking made before the clock
// starts): the row writer's batches on its worker threads.
void writeRows(benchmark::State& state, Rows rows) {
    const std::optional<ComputedSet> computed = computedSetOrSkip(state);
    if (!computed)
        return;
    const ostrel::ModelSet& set = computed->set;
    const ostrel::Statistics& statistics = computed->statistics;
    const ostrel::Ranking ranking = rows == Rows::SortedJson
                                        ? ostrel::Ranking::bestFirst(set, statistics, 0.95)
                                        : ostrel::Ranking();
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingBuffer counter;
        std::ostream out(&counter);
        switch (rows) {
        case Rows::Report:
            ostrel::Report::write(out, set, statistics, kStamp, ranking);
            break;
        case Rows::Tsv:
            ostrel::TableExport::write(out, ostrel::TableExport::Format::Tsv, set, statistics,
                                       ranking);
            break;
        case Rows::SortedJson:
            ostrel::TableExport::write(out, ostrel::TableExport::Format::Json, set, statistics,
                                       ranking);
            break;
        }
        bytes += counter.count();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The work is on other threads than the benchmark's: its rates are taken from the wall clock.
BENCHMARK_CAPTURE(writeRows, report, Rows::Report)
    ->Arg(1000000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeRows, tsv, Rows::Tsv)
    ->Arg(1000000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeRows, sortedJson, Rows::SortedJson)
    ->Arg(1000000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The statistics of a set already read, then its ranking with a confidence set: the weights'
// sum, and the running sum that gives each ranked row its cumulative weight, on their own.
void computeAndRank(benchmark::State& state) {
    const std::optional<ComputedSet> computed = computedSetOrSkip(state);
    if (!computed)
        return;
    for (auto _ : state) {
        const std::optional<ostrel::Statistics> statistics =
            ostrel::Statistics::compute(computed->set);
        const ostrel::Ranking ranking =
            ostrel::Ranking::bestFirst(computed->set, *statistics, 0.95);
        benchmark::DoNotOptimize(&ranking);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(computeAndRank)->Arg(1000000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The check that no two models share a name, which ostrel-report makes of every set it reads.
void repeatedName(benchmark::State& state) {
    const std::optional<ComputedSet> computed = computedSetOrSkip(state);
    if (!computed)
        return;
    for (auto _ : state) {
        const std::optional<ostrel::RepeatedName> repeated =
            ostrel::RepeatedName::find(computed->set);
        benchmark::DoNotOptimize(&repeated);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(repeatedName)->Arg(1000000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The chart from a computed set: the ranking, which sorts every model, and the chart of the best
// 99 and the rest. The goal is well under a second for 10^6 models.
void weightChart(benchmark::State& state) {
    const std::optional<ComputedSet> computed = computedSetOrSkip(state);
    if (!computed)
        return;
    const auto& [set, statistics] = *computed;
    for (auto _ : state) {
        std::ostringstream svg;
        ostrel::WeightChart::write(svg, set, statistics,
                                   ostrel::Ranking::bestFirst(set, statistics, 0.95),
                                   {statistics.criterion().name(), "models.txt"});
        benchmark::DoNotOptimize(svg.str().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(weightChart)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
