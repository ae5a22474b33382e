// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Statistics.h"

#include "model/ExactSum.h"
#include "model/WorkerThreads.h"

#include <algorithm>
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

// The first of the smallest criterion values in one block, and where it lies.
struct BlockBest {
    DoubleDouble value;
    std::size_t index = 0;
    bool allAccepted = true;
};

} // namespace

Statistics::Statistics(const Criterion& criterion, std::size_t count, bool withK)
    : criterion_(criterion), count_(count), withK_(withK) {}

std::optional<Statistics> Statistics::compute(const ModelSet& set, const Criterion& criterion) {
    Statistics statistics(criterion, set.count(), set.hasK());
    if (!set.hasK()) {
        if (criterion.isComputed())
            throw std::invalid_argument("the criterion needs each model's K");
        if (set.smallestAicNumber() == 0)
            return std::nullopt;
        statistics.smallestValue_ = set.smallestAic();
        statistics.bestIndex_ = set.smallestAicNumber();
    } else {
        const std::size_t bestIndex = statistics.findBestValue(set);
        if (bestIndex == 0 || !(statistics.bestValue_.high() < kValueSentinel))
            return std::nullopt;
        statistics.smallestValue_ = statistics.bestValue_.high();
        statistics.bestIndex_ = bestIndex;
    }
    statistics.weigh(set);
    // Every weight is final before any ratio is taken, so the best model's ratio is exactly 1.
    statistics.bestWeight_ = statistics.weights_[statistics.bestIndex_ - 1];
    return statistics;
}

std::size_t Statistics::findBestValue(const ModelSet& set) {
    // Each block's best is found on either thread, then the first smallest of those here.
    std::vector<BlockBest> bests(set.blockCount());
    forEveryBlock(set.blockCount(), [&](std::size_t b) {
        BlockBest& best = bests[b];
        bool first = true;
        set.visitBlock(b, [&](std::size_t index, double aic, double k) {
            best.allAccepted = best.allAccepted && criterion_.acceptsParameters(k);
            const DoubleDouble value = criterion_.value(aic, k);
            if (first || value < best.value) {
                best.value = value;
                best.index = index;
            }
            first = false;
        });
    });
    // Checked here, on this thread: an exception must not leave the other one.
    std::size_t number = 0;
    for (std::size_t b = 0; b < bests.size(); ++b) {
        if (!bests[b].allAccepted)
            throw std::invalid_argument("a model with more parameters than the criterion "
                                        "allows for its sample size");
        if (b == 0 || bests[b].value < bestValue_) {
            bestValue_ = bests[b].value;
            number = bests[b].index + 1;
        }
    }
    return number;
}

void Statistics::weigh(const ModelSet& set) {
    // Left uninitialised: the first pass writes every weight.
    weights_ = std::make_unique_for_overwrite<double[]>(count_);
    double* weights = weights_.get();
    // Each block's relative likelihoods are summed exactly on its own thread, and exact sums
    // merge to the same total whichever thread summed which block.
    std::vector<ExactSum> blockSums(set.blockCount());
    forEveryBlock(set.blockCount(), [this, &set, weights, &blockSums](std::size_t b) {
        ExactSum blockSum;
        set.visitBlock(b, [this, weights, &blockSum](std::size_t index, double aic, double k) {
            weights[index] = relativeLikelihood(differenceOf(rankValue(aic, k)));
            blockSum.add(weights[index]);
        });
        blockSums[b] = blockSum;
    });
    ExactSum total;
    for (const ExactSum& blockSum : blockSums)
        total.add(blockSum);
    weightSum_ = total.rounded();
    forEveryBlock(set.blockCount(), [this, weights](std::size_t b) {
        const std::size_t first = b * ModelSet::kBlockModels;
        const std::size_t last = std::min(count_, first + ModelSet::kBlockModels);
        for (std::size_t i = first; i < last; ++i)
            weights[i] = weightOf(weights[i]);
    });
}

ModelEntry Statistics::model(const ModelSet& set, std::size_t index, double weight) const {
    const double aic = set.aic(index);
    // The same operations as the weights were worked out by, so every figure is the same
    // double.
    ModelEntry entry{set.name(index), aic, 0.0, weight, bestWeight_ / weight, 0.0, aic};
    if (!withK_) {
        entry.delta = differenceOf(aic);
        return entry;
    }
    entry.k = set.k(index);
    const DoubleDouble value = criterion_.value(aic, entry.k);
    entry.delta = difference(value);
    entry.criterion = value.high();
    return entry;
}

double relativeLikelihood(double delta) {
    return std::exp(-delta / 2.0);
}

double log10EvidenceRatio(double delta) {
    return delta / (2.0 * std::numbers::ln10);
}

} // namespace ostrel
