// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/AveragedEstimate.h"

#include "averaging/NormalQuantile.h"
#include "averaging/PreciseSum.h"
#include "model/DoubleDouble.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace ostrel {
namespace {

using Refusal = AveragingRefusal;

bool holds(double estimate) {
    return !std::isnan(estimate);
}

// The exponent e that brings `largest` to [1, 2) as largest * 2^e. Bounded: 2^e stays a normal
// double, a sum of 2^100 scaled weights of at most 1 stays below overflow, and whatever is scaled
// up from the smallest double stays a normal one.
int scaleExponent(double largest) {
    constexpr int kWidestScale = 900;
    if (!(largest > 0.0))
        return 0;
    return std::clamp(-std::ilogb(largest), -kWidestScale, kWidestScale);
}

// What a first look at the cells finds: the first cell refused, or how many models hold the
// parameter and the largest weight and value among them, which set the scales.
struct Survey {
    std::size_t holders = 0;
    double largestWeight = 0.0;
    // Of the estimates and standard errors of the models of weight above 0: those of weight 0
    // count for nothing, however large.
    double largestValue = 0.0;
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
            found.largestValue =
                std::max({found.largestValue, std::fabs(p.estimates[i]), p.standardErrors[i]});
        }
    }
    if (found.holders == 0)
        return Refusal{Refusal::Kind::HeldByNoModel, 0, p.estimateColumn};
    if (found.largestWeight == 0.0)
        return Refusal{Refusal::Kind::HeldByNoWeight, 0, p.estimateColumn};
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

// What one model adds to the spread about the average `mean`: s^2 + d^2 under the revised
// formula, sqrt(s^2 + d^2) under the old, d being the estimate's distance from the average.
double spreadTerm(StandardErrorFormula formula, double standardError, double distance) {
    const double squares = standardError * standardError + distance * distance;
    return formula == StandardErrorFormula::Revised ? squares : std::sqrt(squares);
}

// The spread about the conditional and the full averages (scaled), summed in a second pass over
// the models of weight above 0 that hold the parameter.
struct Spreads {
    PreciseSum conditional;
    PreciseSum full;
};

Spreads spreads(std::span<const double> weights, const ParameterColumns& p, const Scales& scales,
                StandardErrorFormula formula, double conditionalMean, double fullMean) {
    Spreads sums;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const double weight = weights[i] * scales.weight;
        if (!holds(p.estimates[i]) || !(weight > 0.0))
            continue;
        const double estimate = p.estimates[i] * scales.value;
        const double error = p.standardErrors[i] * scales.value;
        sums.conditional.addProduct(weight, spreadTerm(formula, error, estimate - conditionalMean));
        sums.full.addProduct(weight, spreadTerm(formula, error, estimate - fullMean));
    }
    return sums;
}

// a + b in double-double arithmetic, then rounded: the same limits on every platform.
double nearestSum(DoubleDouble a, double b) {
    return (a + DoubleDouble(b)).high();
}

// The figures from a scaled mean and the scaled weighted mean of the spread about it.
AverageFigures figures(double scaledMean, double meanSpread, const Scales& scales,
                       StandardErrorFormula formula, double z) {
    const double spread =
        formula == StandardErrorFormula::Revised ? std::sqrt(meanSpread) : meanSpread;
    AverageFigures f;
    f.estimate = std::ldexp(scaledMean, -scales.valueExponent);
    f.standardError = std::ldexp(spread, -scales.valueExponent);
    f.lower = nearestSum(DoubleDouble::product(-z, f.standardError), f.estimate);
    f.upper = nearestSum(DoubleDouble::product(z, f.standardError), f.estimate);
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

    Spreads spread =
        spreads(weights, parameter, scales, options.formula, conditionalMean, fullMean);
    // A model without the parameter adds its weight times the spread of an estimate of 0 with a
    // standard error of 0 about the full average.
    spread.full.addProduct(sums.absent.value().high(), spreadTerm(options.formula, 0.0, fullMean));

    AveragedEstimate average;
    average.parameter_ = parameter.name;
    average.models_ = found.holders;
    average.sumOfWeights_ = PreciseSum::quotient(held, all);
    average.conditional_ =
        figures(conditionalMean, PreciseSum::quotient(spread.conditional.value(), held), scales,
                options.formula, z);
    // In every model the full average is the conditional one: the same figures, not the same
    // sums taken once more, whose last bit might differ.
    average.full_ = found.holders == weights.size()
                        ? average.conditional_
                        : figures(fullMean, PreciseSum::quotient(spread.full.value(), all), scales,
                                  options.formula, z);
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
