// SPDX-License-Identifier: GPL-3.0-or-later
#include "Statistics.h"

#include <cmath>
#include <numbers>

namespace ostrel {
namespace {

void findMinimum(ModelSet& set) {
    set.minAic = kAicSentinel;
    set.bestIndex = 0;
    for (std::size_t i = 0; i < set.count; ++i) {
        // Strictly below, so that of tied models the first in file order stays the best.
        if (set.minAic > set.models[i].aic) {
            set.minAic = set.models[i].aic;
            set.bestIndex = i + 1;
        }
    }
}

} // namespace

bool computeStatistics(ModelSet& set) {
    findMinimum(set);
    if (set.bestIndex == 0)
        return false;

    const double bestAic = set.best().aic;
    // Adding +0 turns the difference -0 - (+0) into 0, so no figure shows a negative zero.
    for (ModelEntry& model : set.models)
        model.deltaAic = model.aic - bestAic + 0.0;
    for (ModelEntry& model : set.models)
        model.weight = std::exp(-model.deltaAic / 2.0);
    set.weightSum = 0.0;
    for (const ModelEntry& model : set.models)
        set.weightSum += model.weight;
    for (ModelEntry& model : set.models)
        model.weight /= set.weightSum;
    // Every weight is final before any ratio is taken, so the best model's ratio is exactly 1.
    const double bestWeight = set.best().weight;
    for (ModelEntry& model : set.models)
        model.evidenceRatio = bestWeight / model.weight;
    return true;
}

double log10EvidenceRatio(double deltaAic) {
    return deltaAic / (2.0 * std::numbers::ln10);
}

} // namespace ostrel
