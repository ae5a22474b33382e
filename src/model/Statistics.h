// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Criterion.h"
#include "model/DoubleDouble.h"
#include "model/ModelEntry.h"
#include "model/ModelSet.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

namespace ostrel {

// What follows from a ModelSet's values: the smallest value of the criterion the models are
// ranked by and the best model, each model's difference from the smallest, its Akaike weight and
// its evidence ratio. Only compute() makes one, so every figure asked of it exists.
//
// The figures are indexed like the set they were computed from, which the functions that take
// a set must be given, unchanged since: a model added to it or a set cleared has no figures here.
class Statistics {
public:
    // Works out the statistics of `set` by the AIC; or by another criterion's values, for a set
    // that holds each model's K and whose every K the criterion accepts (std::invalid_argument
    // otherwise). Nothing when no value lies below kValueSentinel.
    static std::optional<Statistics> compute(const ModelSet& set, const Criterion& criterion = {});

    const Criterion& criterion() const { return criterion_; }
    // Number of the best model counted from 1, as in the report: the first in file order of
    // those with the smallest value.
    std::size_t bestIndex() const { return bestIndex_; }
    // The smallest value of the criterion: the smallest AIC unless another criterion was chosen.
    double smallestValue() const { return smallestValue_; }
    // The sum of the relative likelihoods that the weights are divided by: their exact sum,
    // rounded once.
    double weightSum() const { return weightSum_; }
    // The weight of a model whose relative likelihood is `term`: the very division that made
    // each weight of weights().
    double weightOf(double term) const { return term / weightSum_; }
    // Every model's weight, in file order.
    std::span<const double> weights() const { return {weights_.get(), count_}; }
    // A model's Akaike weight; throws std::out_of_range past the end.
    double weight(std::size_t index) const {
        if (index >= count_)
            ModelSet::throwPastTheEnd(index);
        return weights_[index];
    }

    // A model of `set` with its figures; throws std::out_of_range past the end.
    ModelEntry model(const ModelSet& set, std::size_t index) const {
        return model(set, index, weight(index));
    }
    // The same from its weight, weight(index), for a caller that holds it already.
    ModelEntry model(const ModelSet& set, std::size_t index, double weight) const;
    ModelEntry best(const ModelSet& set) const { return model(set, bestIndex_ - 1); }

    // The value the rows are ranked by: the value read, or when the set holds K, the criterion's
    // difference from the smallest, the very figure written for it.
    double rankValue(const ModelSet& set, std::size_t index) const {
        return rankValue(set.aic(index), set.k(index));
    }
    // A model's difference from the smallest value, from its rank value: the delta of its
    // figures, which its relative likelihood and weight are worked out from.
    double differenceOf(double rankValue) const {
        // Adding +0 turns the difference -0 - (+0) into 0: no figure shows a negative zero.
        return withK_ ? rankValue : rankValue - smallestValue_ + 0.0;
    }
    // The rank value of the best model, below or equal to every other.
    double lowestRankValue() const { return withK_ ? 0.0 : smallestValue_; }

private:
    Statistics(const Criterion& criterion, std::size_t count, bool withK);

    double rankValue(double aic, double k) const {
        return withK_ ? difference(criterion_.value(aic, k)) : aic;
    }
    // The criterion's value less the smallest: the high parts' difference, exact when they lie
    // within a factor of two, then the low parts', so the size of the AIC costs no digits.
    double difference(DoubleDouble value) const {
        return (value.high() - bestValue_.high()) + (value.low() - bestValue_.low()) + 0.0;
    }
    // Finds the first of the smallest criterion values in a set with K and returns its model's
    // number from 1, 0 in an empty set.
    std::size_t findBestValue(const ModelSet& set);
    // The relative likelihoods exp(-delta/2) summed exactly, then each divided by the sum.
    void weigh(const ModelSet& set);

    Criterion criterion_;
    std::size_t count_;
    bool withK_;
    DoubleDouble bestValue_; // the smallest criterion value, in a set with K
    std::size_t bestIndex_ = 0;
    double smallestValue_ = kValueSentinel;
    double weightSum_ = 0.0;
    double bestWeight_ = 0.0;
    std::unique_ptr<double[]> weights_;
};

// exp(-delta/2): a model's likelihood given the data relative to the best model's, its weight
// before the sum of them all divides it. Every figure made from it calls this one function, so
// each starts from the same double.
double relativeLikelihood(double delta);

// delta / (2 ln 10): the base-10 logarithm of the evidence ratio exp(delta / 2), finite where the
// ratio itself overflows.
double log10EvidenceRatio(double delta);

} // namespace ostrel
