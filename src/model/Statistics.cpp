// SPDX-License-Identifier: GPL-3.0-or-later
#include "Statistics.h"

#include "WorkerThreads.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace ostrel {
namespace {

// Runs `work` on the number of every block, the later half of them on a second thread when
// there is more than one block. Each block's figures depend on that block alone, so the result
// is the same.
template <typename Work> void forEveryBlock(std::size_t blocks, Work work) {
    const std::size_t half = blocks / 2;
    const auto run = [&](std::size_t first, std::size_t last) {
        for (std::size_t b = first; b < last; ++b)
            work(b);
    };
    if (half == 0) {
        run(0, blocks);
        return;
    }
    WorkerThreads::runTwo([&] { run(0, half); }, [&] { run(half, blocks); });
}

} // namespace

// The passes of computeStatistics, which reach into the set's blocks.
struct StatisticsWork {
    // The weights exp(-delta/2) summed in file order, then each divided by the sum.
    template <typename Difference> static double weigh(ModelSet& set, Difference difference) {
        forEveryBlock(set.blocks_.size(), [&set, &difference](std::size_t b) {
            ModelSet::Block& block = set.blocks_[b];
            for (std::size_t i = 0; i < block.records.size(); ++i)
                block.records[i].weight = std::exp(-difference(block, i) / 2.0);
        });
        double weightSum = 0.0;
        for (const ModelSet::Block& block : set.blocks_) {
            for (const ModelSet::Record& r : block.records)
                weightSum += r.weight;
        }
        forEveryBlock(set.blocks_.size(), [&set, weightSum](std::size_t b) {
            for (ModelSet::Record& r : set.blocks_[b].records)
                r.weight /= weightSum;
        });
        return weightSum;
    }

    // The first of the smallest criterion values in one block, and where it lies.
    struct BlockBest {
        DoubleDouble value;
        std::size_t offset = 0;
        bool allAccepted = true;
    };

    // Finds the smallest criterion value, the first in file order of equal ones; returns its
    // model's number (from 1). Each block's is found on either thread, then the first smallest
    // of those here.
    static std::size_t findBestValue(ModelSet& set, const Criterion& criterion) {
        std::vector<BlockBest> bests(set.blocks_.size());
        forEveryBlock(set.blocks_.size(), [&](std::size_t b) {
            const ModelSet::Block& block = set.blocks_[b];
            BlockBest& best = bests[b];
            for (std::size_t i = 0; i < block.records.size(); ++i) {
                best.allAccepted = best.allAccepted && criterion.acceptsParameters(block.ks[i]);
                const DoubleDouble value = criterion.value(block.records[i].aic, block.ks[i]);
                if (i == 0 || value < best.value) {
                    best.value = value;
                    best.offset = i;
                }
            }
        });
        // Checked here, on this thread: an exception must not leave the other one.
        std::size_t number = 0;
        for (std::size_t b = 0; b < bests.size(); ++b) {
            if (!bests[b].allAccepted)
                throw std::invalid_argument("a model with more parameters than the criterion "
                                            "allows for its sample size");
            if (b == 0 || bests[b].value < set.bestValue_) {
                set.bestValue_ = bests[b].value;
                number = b * ModelSet::kBlockModels + bests[b].offset + 1;
            }
        }
        return number;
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
            const std::size_t bestIndex = findBestValue(set, criterion);
            if (bestIndex == 0 || !(set.bestValue_.high() < kAicSentinel))
                return false;
            set.weightSum_ = weigh(set, [&set](const ModelSet::Block& block, std::size_t i) {
                return set.difference(set.criterion_.value(block.records[i].aic, block.ks[i]));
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
