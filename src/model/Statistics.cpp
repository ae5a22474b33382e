// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Statistics.h"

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
        const double smallest = set.smallestAic();
        statistics.weigh(set, [smallest](double aic, double) { return aic - smallest + 0.0; });
        statistics.smallestValue_ = smallest;
        statistics.bestIndex_ = set.smallestAicNumber();
    } else {
        const std::size_t bestIndex = statistics.findBestValue(set);
        if (bestIndex == 0 || !(statistics.bestValue_.high() < kValueSentinel))
            return std::nullopt;
        statistics.weigh(set, [&statistics](double aic, double k) {
            return statistics.difference(statistics.criterion_.value(aic, k));
        });
        statistics.smallestValue_ = statistics.bestValue_.high();
        statistics.bestIndex_ = bestIndex;
    }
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

template <typename Difference> void Statistics::weigh(const ModelSet& set, Difference difference) {
    // Left uninitialised: the first pass writes every weight.
    weights_ = std::make_unique_for_overwrite<double[]>(count_);
    double* weights = weights_.get();
    forEveryBlock(set.blockCount(), [&set, &difference, weights](std::size_t b) {
        set.visitBlock(b, [&difference, weights](std::size_t index, double aic, double k) {
            weights[index] = std::exp(-difference(aic, k) / 2.0);
        });
    });
    double sum = 0.0;
    for (std::size_t i = 0; i < count_; ++i)
        sum += weights[i];
    forEveryBlock(set.blockCount(), [this, weights, sum](std::size_t b) {
        const std::size_t first = b * ModelSet::kBlockModels;
        const std::size_t last = std::min(count_, first + ModelSet::kBlockModels);
        for (std::size_t i = first; i < last; ++i)
            weights[i] /= sum;
    });
    weightSum_ = sum;
}

ModelEntry Statistics::model(const ModelSet& set, std::size_t index, double weight) const {
    const double aic = set.aic(index);
    // The same operations as the weights were worked out by, so every figure is the same
    // double. Adding +0 turns the difference -0 - (+0) into 0: no figure shows a negative zero.
    ModelEntry entry{set.name(index), aic, 0.0, weight, bestWeight_ / weight, 0.0, aic};
    if (!withK_) {
        entry.delta = aic - smallestValue_ + 0.0;
        return entry;
    }
    entry.k = set.k(index);
    const DoubleDouble value = criterion_.value(aic, entry.k);
    entry.delta = difference(value);
    entry.criterion = value.high();
    return entry;
}

double log10EvidenceRatio(double delta) {
    return delta / (2.0 * std::numbers::ln10);
}

} // namespace ostrel
