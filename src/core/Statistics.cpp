// SPDX-License-Identifier: GPL-3.0-or-later
#include "Statistics.h"

#include <cmath>
#include <numbers>

namespace ostrel {

bool computeStatistics(ModelSet& set) {
    set.hasStatistics_ = false;
    double minAic = kAicSentinel;
    std::size_t bestIndex = 0;
    std::size_t number = 0;
    for (const ModelSet::Block& block : set.blocks_) {
        for (const ModelSet::Record& r : block.records) {
            ++number;
            // Strictly below, so that of tied models the first in file order stays the best.
            if (minAic > r.aic) {
                minAic = r.aic;
                bestIndex = number;
            }
        }
    }
    if (bestIndex == 0)
        return false;

    // Weights summed in file order, then each divided by the sum.
    double weightSum = 0.0;
    for (ModelSet::Block& block : set.blocks_) {
        for (ModelSet::Record& r : block.records) {
            r.weight = std::exp(-(r.aic - minAic + 0.0) / 2.0);
            weightSum += r.weight;
        }
    }
    for (ModelSet::Block& block : set.blocks_) {
        for (ModelSet::Record& r : block.records)
            r.weight /= weightSum;
    }
    set.minAic_ = minAic;
    set.bestIndex_ = bestIndex;
    set.weightSum_ = weightSum;
    // Every weight is final before any ratio is taken, so the best model's ratio is exactly 1.
    set.bestWeight_ = set.record(bestIndex - 1).weight;
    set.hasStatistics_ = true;
    return true;
}

double log10EvidenceRatio(double deltaAic) {
    return deltaAic / (2.0 * std::numbers::ln10);
}

} // namespace ostrel
