// SPDX-License-Identifier: GPL-3.0-or-later
#include "Statistics.h"

#include "WorkerThreads.h"

#include <cmath>
#include <numbers>

namespace ostrel {
namespace {

// Runs `work` on every block, the later half of them on a second thread when there is more
// than one block. Each block's figures depend on that block alone, so the result is the same.
template <typename Blocks, typename Work> void forEveryBlock(Blocks& blocks, Work work) {
    const std::size_t half = blocks.size() / 2;
    const auto run = [&](std::size_t first, std::size_t last) {
        for (std::size_t b = first; b < last; ++b)
            work(blocks[b]);
    };
    if (half == 0) {
        run(0, blocks.size());
        return;
    }
    WorkerThreads::runTwo([&] { run(0, half); }, [&] { run(half, blocks.size()); });
}

} // namespace

bool computeStatistics(ModelSet& set) {
    set.hasStatistics_ = false;
    const double minAic = set.smallestAic_;
    const std::size_t bestIndex = set.smallestNumber_;
    if (bestIndex == 0)
        return false;

    // Weights summed in file order, then each divided by the sum.
    forEveryBlock(set.blocks_, [minAic](auto& block) {
        for (auto& r : block.records)
            r.weight = std::exp(-(r.aic - minAic + 0.0) / 2.0);
    });
    double weightSum = 0.0;
    for (const ModelSet::Block& block : set.blocks_) {
        for (const ModelSet::Record& r : block.records)
            weightSum += r.weight;
    }
    forEveryBlock(set.blocks_, [weightSum](auto& block) {
        for (auto& r : block.records)
            r.weight /= weightSum;
    });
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
