// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/AveragedEstimate.h"

#include "averaging/NormalQuantile.h"
#include "averaging/PreciseSum.h"
#include "model/DoubleDouble.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace ostrel {
namespace {

using Refusal = AveragingRefusal;

bool holds(double estimate) {
    return !std::isnan(estimate);
}

// The exponent e that brings a number of exponent `exponent` (as std::ilogb gives it) to [1, 2)
// as number * 2^e. Bounded: 2^e stays a normal double, a sum of 2^100 scaled weights of at most 1
// stays below overflow, whatever is scaled up from the smallest double stays a normal one, and
// the squares of what is scaled down from twice the largest stay far from overflow.
int scaleExponentOf(int exponent) {
    constexpr int kWidestScale = 900;
    return std::clamp(-exponent, -kWidestScale, kWidestScale);
}

int scaleExponent(double largest) {
    return largest > 0.0 ? scaleExponentOf(std::ilogb(largest)) : 0;
}

// What a first look at the cells finds: the first cell refused, or how many models hold the
// parameter and the largest weight and value among them, which set the scales.
struct Survey {
    std::size_t holders = 0;
    double largestWeight = 0.0;
    // Of the estimates and standard errors of the models of weight above 0: those of weight 0
    // count for nothing, however large.
    double largestValue = 0.0;
    double largestError = 0.0;
    double lowestEstimate = std::numeric_limits<double>::infinity();
    double highestEstimate = -std::numeric_limits<double>::infinity();
};

std::optional<Refusal> refusedCell(const ParameterColumns& p, std::size_t model,
                                   const LineOfModel& lineOf) {
    const double estimate = p.estimates[model];
    const double error = p.standardErrors[model];
    if (holds(estimate) != holds(error)) {
        const bool estimateGiven = holds(estimate);
        return Refusal{Refusal::Kind::HalfEmptyPair, lineOf(model),
                       estimateGiven ? p.estimateColumn : p.standardErrorColumn,
                       estimateGiven ? p.standardErrorColumn : p.estimateColumn};
    }
    if (!holds(estimate))
        return std::nullopt;
    if (!std::isfinite(estimate))
        return Refusal{Refusal::Kind::EstimateNotFinite, lineOf(model), p.estimateColumn};
    if (!std::isfinite(error))
        return Refusal{Refusal::Kind::StandardErrorNotFinite, lineOf(model), p.standardErrorColumn};
    if (error < 0.0)
        return Refusal{
            Refusal::Kind::NegativeStandardError, lineOf(model), p.standardErrorColumn, {}, error};
    return std::nullopt;
}

std::variant<Survey, Refusal> survey(std::span<const double> weights, const ParameterColumns& p,
                                     const LineOfModel& lineOf) {
    Survey found;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (std::optional<Refusal> refusal = refusedCell(p, i, lineOf))
            return *refusal;
        if (!holds(p.estimates[i]))
            continue;
        ++found.holders;
        if (weights[i] > 0.0) {
            found.largestWeight = std::max(found.largestWeight, weights[i]);
            found.largestError = std::max(found.largestError, p.standardErrors[i]);
            found.lowestEstimate = std::min(found.lowestEstimate, p.estimates[i]);
            found.highestEstimate = std::max(found.highestEstimate, p.estimates[i]);
        }
    }
    if (found.holders == 0)
        return Refusal{Refusal::Kind::HeldByNoModel, 0, p.estimateColumn};
    if (found.largestWeight == 0.0)
        return Refusal{Refusal::Kind::HeldByNoWeight, 0, p.estimateColumn};
    found.largestValue = std::max(
        {found.largestError, std::fabs(found.lowestEstimate), std::fabs(found.highestEstimate)});
    return found;
}

// Weights and values multiplied by powers of two: exact, and undone exactly at the end.
struct Scales {
    double weight;
    double value;
    int valueExponent;
};

// The first pass of sums: the scaled weights of the models that hold the parameter, of those
// that do not and of all, and the held weights times the scaled estimates. All the weights are
// summed in file order, as VariableImportance sums them, so that both give the same share.
struct WeightedSums {
    PreciseSum held;
    PreciseSum absent;
    PreciseSum all;
    PreciseSum weightedEstimates;
};

WeightedSums weightedSums(std::span<const double> weights, const ParameterColumns& p,
                          const Scales& scales) {
    WeightedSums sums;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double weight = weights[i] * scales.weight;
        sums.all.add(weight);
        if (!holds(p.estimates[i])) {
            sums.absent.add(weight);
            continue;
        }
        sums.held.add(weight);
        if (weight > 0.0)
            sums.weightedEstimates.addProduct(weight, p.estimates[i] * scales.value);
    }
    return sums;
}

// 2^e as two factors, each a normal double, for any e from -1800 to 1800: a value scaled from
// one scale to another whose exponents lie so far apart is multiplied by both in turn, exactly
// unless the result is too small to matter.
struct PowerOfTwo {
    double first;
    double second;

    explicit PowerOfTwo(int exponent)
        : first(std::ldexp(1.0, exponent / 2)), second(std::ldexp(1.0, exponent - exponent / 2)) {}
    double times(double value) const { return value * first * second; }
};

// The scale of the spread about one average: the standard errors and the distances from the
// average multiplied by 2^exponent, which brings the largest of them to near 1, whatever their
// size beside the estimates. Their squares then neither overflow nor underflow where they count.
struct SpreadScale {
    int exponent;
    double errorFactor;
    PowerOfTwo distanceFactor; // from the estimates' scale
};

// `mean` is scaled as the estimates; `withZero` where models without the parameter count as
// estimates of 0.
SpreadScale spreadScale(const Survey& found, const Scales& scales, double mean, bool withZero) {
    double distance = std::max(found.highestEstimate * scales.value - mean,
                               mean - found.lowestEstimate * scales.value);
    if (withZero)
        distance = std::max(distance, std::fabs(mean));
    int top = std::numeric_limits<int>::min();
    if (found.largestError > 0.0)
        top = std::ilogb(found.largestError);
    if (distance > 0.0)
        top = std::max(top, std::ilogb(distance) - scales.valueExponent);
    const int exponent = top == std::numeric_limits<int>::min() ? 0 : scaleExponentOf(top);
    return {exponent, std::ldexp(1.0, exponent), PowerOfTwo(exponent - scales.valueExponent)};
}

// What one model adds to the spread about the average: s^2 + d^2 under the revised formula,
// sqrt(s^2 + d^2) under the old, d being the estimate's distance from the average; both scaled.
double spreadTerm(StandardErrorFormula formula, double standardError, double distance) {
    const double squares = standardError * standardError + distance * distance;
    return formula == StandardErrorFormula::Revised ? squares : std::sqrt(squares);
}

// The spread about one average (scaled as the estimates), in its own scale.
struct Spread {
    double mean;
    SpreadScale scale;
    PreciseSum sum;

    void add(StandardErrorFormula formula, double weight, double standardError, double estimate) {
        sum.addProduct(weight, spreadTerm(formula, standardError * scale.errorFactor,
                                          scale.distanceFactor.times(estimate - mean)));
    }
};

// The spread about the conditional and the full averages, summed in a second pass over the
// models of weight above 0 that hold the parameter.
void addSpreads(std::span<const double> weights, const ParameterColumns& p, const Scales& scales,
                StandardErrorFormula formula, Spread& conditional, Spread& full) {
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double weight = weights[i] * scales.weight;
        if (!holds(p.estimates[i]) || !(weight > 0.0))
            continue;
        const double estimate = p.estimates[i] * scales.value;
        conditional.add(formula, weight, p.standardErrors[i], estimate);
        full.add(formula, weight, p.standardErrors[i], estimate);
    }
}

// estimate + factor * standardError, the double nearest it, on every platform the same; +-inf
// where that lies beyond the doubles, never NaN (as a double-double sum that overflows gives).
// Near overflow both terms are first divided by 16, which keeps their sum finite for any level
// below 1 (z below 9), and the sum is multiplied back.
double limit(double estimate, double factor, double standardError) {
    constexpr int kHeadroom = 4;
    constexpr double kNearOverflow = 0x1p1000;
    if (!std::isfinite(standardError))
        return factor * standardError;
    const auto nearestSum = [](double a, double b, double c) {
        return (DoubleDouble::product(a, b) + DoubleDouble(c)).high();
    };
    if (std::fabs(estimate) < kNearOverflow && std::fabs(factor * standardError) < kNearOverflow)
        return nearestSum(factor, standardError, estimate);
    return std::ldexp(
        nearestSum(factor, std::ldexp(standardError, -kHeadroom), std::ldexp(estimate, -kHeadroom)),
        kHeadroom);
}

// The figures from a spread and the sum of the weights it spans.
AverageFigures figures(const Spread& spread, DoubleDouble weight, const Scales& scales,
                       StandardErrorFormula formula, double z) {
    const double meanSpread = PreciseSum::quotient(spread.sum.value(), weight);
    const double scaledError =
        formula == StandardErrorFormula::Revised ? std::sqrt(meanSpread) : meanSpread;
    AverageFigures f;
    f.estimate = std::ldexp(spread.mean, -scales.valueExponent);
    f.standardError = std::ldexp(scaledError, -spread.scale.exponent);
    f.lower = limit(f.estimate, -z, f.standardError);
    f.upper = limit(f.estimate, z, f.standardError);
    return f;
}

void requireCellsForEveryWeight(std::span<const double> weights, const ParameterColumns& p) {
    if (p.estimates.size() != weights.size() || p.standardErrors.size() != weights.size())
        throw std::invalid_argument("a parameter's columns must hold one cell a model");
}

} // namespace

std::variant<AveragedEstimate, AveragingRefusal>
AveragedEstimate::of(std::span<const double> weights, const ParameterColumns& parameter,
                     const AveragingOptions& options, const LineOfModel& lineOf) {
    requireCellsForEveryWeight(weights, parameter);
    const double z = NormalQuantile::twoSided(options.level);
    const std::variant<Survey, Refusal> surveyed = survey(weights, parameter, lineOf);
    if (const Refusal* refusal = std::get_if<Refusal>(&surveyed))
        return *refusal;
    const Survey& found = std::get<Survey>(surveyed);
    const int valueExponent = scaleExponent(found.largestValue);
    const Scales scales{std::ldexp(1.0, scaleExponent(found.largestWeight)),
                        std::ldexp(1.0, valueExponent), valueExponent};

    const WeightedSums sums = weightedSums(weights, parameter, scales);
    const DoubleDouble held = sums.held.value();
    const DoubleDouble all = sums.all.value();
    const double conditionalMean = PreciseSum::quotient(sums.weightedEstimates.value(), held);
    const double fullMean = PreciseSum::quotient(sums.weightedEstimates.value(), all);
    const bool absentWeighed = sums.absent.value().high() > 0.0;

    Spread conditional{conditionalMean, spreadScale(found, scales, conditionalMean, false), {}};
    Spread full{fullMean, spreadScale(found, scales, fullMean, absentWeighed), {}};
    addSpreads(weights, parameter, scales, options.formula, conditional, full);
    // A model without the parameter adds its weight times the spread of an estimate of 0 with a
    // standard error of 0 about the full average.
    if (absentWeighed)
        full.add(options.formula, sums.absent.value().high(), 0.0, 0.0);

    AveragedEstimate average;
    average.parameter_ = parameter.name;
    average.models_ = found.holders;
    average.sumOfWeights_ = PreciseSum::quotient(held, all);
    average.conditional_ = figures(conditional, held, scales, options.formula, z);
    // In every model the full average is the conditional one: the same figures, not the same
    // sums taken once more, whose last bit might differ.
    average.full_ = found.holders == weights.size()
                        ? average.conditional_
                        : figures(full, all, scales, options.formula, z);
    return average;
}

std::variant<std::vector<AveragedEstimate>, AveragingRefusal>
AveragedEstimate::ofEach(std::span<const double> weights,
                         std::span<const ParameterColumns> parameters,
                         const AveragingOptions& options, const LineOfModel& lineOf) {
    std::vector<AveragedEstimate> averages;
    std::optional<Refusal> first;
    for (const ParameterColumns& parameter : parameters) {
        std::variant<AveragedEstimate, Refusal> average = of(weights, parameter, options, lineOf);
        if (Refusal* refusal = std::get_if<Refusal>(&average)) {
            if (!first || refusal->comesBefore(*first))
                first = std::move(*refusal);
        } else if (!first) {
            averages.push_back(std::move(std::get<AveragedEstimate>(average)));
        }
    }
    if (first)
        return *first;
    return averages;
}

} // namespace ostrel
