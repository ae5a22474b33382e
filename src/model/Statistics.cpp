// SPDX-License-Identifier: GPL-3.0-or-later
#include "Statistics.h"

#include "WorkerThreads.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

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

// The passes of computeStatistics, which reach into the set's blocks.
struct StatisticsWork {
    // The weights exp(-delta/2) summed in file order, then each divided by the sum.
    template <typename Difference> static double weigh(ModelSet& set, Difference difference) {
        forEveryBlock(set.blocks_, [&difference](ModelSet::Block& block) {
            for (std::size_t i = 0; i < block.records.size(); ++i)
                block.records[i].weight = std::exp(-difference(block, i) / 2.0);
        });
        double weightSum = 0.0;
        for (const ModelSet::Block& block : set.blocks_) {
            for (const ModelSet::Record& r : block.records)
                weightSum += r.weight;
        }
        forEveryBlock(set.blocks_, [weightSum](ModelSet::Block& block) {
            for (ModelSet::Record& r : block.records)
                r.weight /= weightSum;
        });
        return weightSum;
    }

    // Each model's criterion value; returns the number (from 1) of the first of the smallest.
    static std::size_t valueModels(ModelSet& set, const Criterion& criterion) {
        forEveryBlock(set.blocks_, [&criterion](ModelSet::Block& block) {
            for (std::size_t i = 0; i < block.records.size(); ++i)
                block.extras[i].value = criterion.value(block.records[i].aic, block.extras[i].k);
        });
        // Checked here, on this thread: an exception must not leave the other one.
        std::size_t number = 0;
        std::size_t best = 0;
        for (const ModelSet::Block& block : set.blocks_) {
            for (const ModelSet::Extra& extra : block.extras) {
                if (!criterion.acceptsParameters(extra.k))
                    throw std::invalid_argument("a model with more parameters than the "
                                                "criterion allows for its sample size");
                if (++number == 1 || extra.value < set.bestValue_) {
                    set.bestValue_ = extra.value;
                    best = number;
                }
            }
        }
        return best;
    }

    static bool compute(ModelSet& set, const Criterion& criterion) {
        set.hasStatistics_ = false;
        set.criterion_ = criterion;
        if (!set.withK_) {
            if (criterion.isComputed())
                throw std::invalid_argument("the criterion needs each model's K");
            const double minAic = set.smallestAic_;
            if (set.smallestNumber_ == 0)
                return false;
            set.weightSum_ = weigh(set, [minAic](const ModelSet::Block& block, std::size_t i) {
                return block.records[i].aic - minAic + 0.0;
            });
            set.minAic_ = minAic;
            set.bestIndex_ = set.smallestNumber_;
        } else {
            const std::size_t bestIndex = valueModels(set, criterion);
            if (bestIndex == 0 || !(set.bestValue_.high() < kAicSentinel))
                return false;
            set.weightSum_ = weigh(set, [&set](const ModelSet::Block& block, std::size_t i) {
                return set.difference(block.extras[i]);
            });
            set.minAic_ = set.bestValue_.high();
            set.bestIndex_ = bestIndex;
        }
        // Every weight is final before any ratio is taken, so the best model's ratio is
        // exactly 1.
        set.bestWeight_ = set.record(set.bestIndex_ - 1).weight;
        set.hasStatistics_ = true;
        return true;
    }
};

bool computeStatistics(ModelSet& set, const Criterion& criterion) {
    return StatisticsWork::compute(set, criterion);
}

double log10EvidenceRatio(double deltaAic) {
    return deltaAic / (2.0 * std::numbers::ln10);
}

} // namespace ostrel
