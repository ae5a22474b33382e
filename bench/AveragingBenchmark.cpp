// SPDX-License-Identifier: GPL-3.0-or-later
// Inference from the whole set on 10^6 models, in process: two parameters averaged and their
// table written, beside the TSV table of the same set, which the averaging output is to cost at
// most 1.5 times as much as; and the sums of weights of the terms of 10^6 formulas.

#include "averaging/AveragedEstimate.h"
#include "averaging/AveragingTables.h"
#include "averaging/ModelTerms.h"
#include "averaging/SummaryTableWriter.h"
#include "averaging/VariableImportance.h"
#include "model/ModelSet.h"
#include "model/Statistics.h"
#include "writing/TableExport.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// Takes any output and keeps none of it, so that only the making of the text is timed.
class DiscardingBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// A computed set of `count` models, the same on every run, AIC values spread over 100 units; and
// two parameters, one in every model and one in two models of three, with their standard errors.
struct AveragingSet {
    ostrel::ModelSet set;
    std::vector<double> weights;
    std::vector<double> slope;
    std::vector<double> slopeErrors;
    std::vector<double> effect;
    std::vector<double> effectErrors;
    std::optional<ostrel::Statistics> statistics;

    explicit AveragingSet(std::size_t count) {
        std::mt19937_64 random(20260415);
        std::uniform_real_distribution<double> aic(1000.0, 1100.0);
        std::normal_distribution<double> estimate(0.5, 0.2);
        std::uniform_real_distribution<double> error(0.05, 0.3);
        const double empty = std::numeric_limits<double>::quiet_NaN();
        for (std::size_t i = 0; i < count; ++i) {
            set.add("M" + std::to_string(i + 1), std::round(aic(random) * 1e4) / 1e4);
            slope.push_back(estimate(random));
            slopeErrors.push_back(error(random));
            const bool held = i % 3 != 0;
            effect.push_back(held ? -estimate(random) : empty);
            effectErrors.push_back(held ? error(random) : empty);
        }
        statistics.emplace(*ostrel::Statistics::compute(set));
        for (std::size_t i = 0; i < count; ++i)
            weights.push_back(statistics->weight(i));
    }

    std::vector<ostrel::ParameterColumns> parameters() const {
        return {{"slope", "\"slope\"", "\"se_slope\"", slope, slopeErrors},
                {"effect", "\"effect\"", "\"se_effect\"", effect, effectErrors}};
    }
};

const AveragingSet& millionModels() {
    static const AveragingSet set(1'000'000);
    return set;
}

void tsvTable(benchmark::State& state) {
    const AveragingSet& data = millionModels();
    DiscardingBuffer discard;
    std::ostream out(&discard);
    for (auto _ : state)
        ostrel::TableExport::write(out, ostrel::TableExport::Format::Tsv, data.set,
                                   *data.statistics);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.set.count()));
}
BENCHMARK(tsvTable)->Unit(benchmark::kMillisecond);

// What --average does with two parameters once the file is read: both averaged, their table
// written.
void averageTwoParameters(benchmark::State& state) {
    const AveragingSet& data = millionModels();
    const std::vector<ostrel::ParameterColumns> parameters = data.parameters();
    DiscardingBuffer discard;
    std::ostream out(&discard);
    for (auto _ : state) {
        const auto averages = ostrel::AveragedEstimate::ofEach(
            data.weights, parameters, {}, [](std::size_t model) { return model + 1; });
        ostrel::SummaryTableWriter::write(
            out, ostrel::SummaryTableWriter::Format::Tsv,
            ostrel::AveragingTables::averages(
                std::get<std::vector<ostrel::AveragedEstimate>>(averages), {}, "AIC"));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.set.count()));
}
BENCHMARK(averageTwoParameters)->Unit(benchmark::kMillisecond);

// What --importance --terms-column does: each model's formula read into its terms as the file is,
// then the sums of weights.
void importanceOfFormulas(benchmark::State& state) {
    const AveragingSet& data = millionModels();
    const char* const formulas[] = {"age + sex + age:sex", "age + sex", "age", "sex + height", "1"};
    for (auto _ : state) {
        ostrel::ModelTerms terms;
        for (std::size_t i = 0; i < data.weights.size(); ++i)
            terms.addFormula(formulas[i % std::size(formulas)]);
        const ostrel::VariableImportance importance(data.weights, terms);
        benchmark::DoNotOptimize(importance.rows().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(data.set.count()));
}
BENCHMARK(importanceOfFormulas)->Unit(benchmark::kMillisecond);

} // namespace
