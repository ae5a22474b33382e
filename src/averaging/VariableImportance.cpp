// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/VariableImportance.h"

#include "averaging/PreciseSum.h"

#include <algorithm>
#include <stdexcept>

namespace ostrel {

VariableImportance::VariableImportance(std::span<const double> weights, const ModelTerms& terms) {
    if (weights.size() != terms.modelCount())
        throw std::invalid_argument("one weight a model is needed");
    // Both vectors are indexed by term number: held sums the weights of the models holding a term,
    // and models counts those models.
    std::vector<PreciseSum> held(terms.termCount());
    std::vector<std::size_t> models(terms.termCount(), 0);
    PreciseSum all;
    // Each weight goes into the total once and into the sum of every term its model lists. For
    // example, weights 0.5, 0.3 and 0.2, with a term in models 0 and 2, give that term 0.7 out of
    // 1.0.
    for (std::size_t model = 0; model < weights.size(); ++model) {
        all.add(weights[model]);
        for (const std::uint32_t term : terms.termsOf(model)) {
            held[term].add(weights[model]);
            ++models[term];
        }
    }
    // When a term is in every model, its sum matches the total term by term, so the quotient comes
    // out at exactly 1.
    for (std::size_t term = 0; term < terms.termCount(); ++term)
        rows_.push_back({terms.termName(term), models[term],
                         PreciseSum::quotient(held[term].value(), all.value())});
    // The sort is stable, so terms with equal sums keep their term-number order.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const ImportanceRow& a, const ImportanceRow& b) {
                         return a.sumOfWeights > b.sumOfWeights;
                     });
}

// With no terms this returns 0, as mostModels does, so countsDiffer is false.
std::size_t VariableImportance::fewestModels() const {
    const auto fewest = std::min_element(
        rows_.begin(), rows_.end(),
        [](const ImportanceRow& a, const ImportanceRow& b) { return a.models < b.models; });
    return fewest == rows_.end() ? 0 : fewest->models;
}

std::size_t VariableImportance::mostModels() const {
    const auto most = std::max_element(
        rows_.begin(), rows_.end(),
        [](const ImportanceRow& a, const ImportanceRow& b) { return a.models < b.models; });
    return most == rows_.end() ? 0 : most->models;
}

} // namespace ostrel
