// SPDX-License-Identifier: GPL-3.0-or-later
// The report's in-process cost: reading a model-set file from memory, the statistics and the
// report text, and the report builder on its own; and the weight chart of a large set.

#include "ModelSet.h"
#include "ModelSetReader.h"
#include "Ranking.h"
#include "Report.h"
#include "Statistics.h"
#include "StreamLineSource.h"
#include "WeightChart.h"

#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <optional>
#include <random>
#include <sstream>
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
