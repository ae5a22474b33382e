// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "averaging/AveragingOptions.h"
#include "averaging/AveragingRefusal.h"
#include "averaging/ParameterColumns.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace ostrel {

// The line of the file that holds model `model` (counted from 0), for refusals.
using LineOfModel = std::function<std::size_t(std::size_t model)>;

// An average with its unconditional standard error and the limits average -/+ z SE, z the
// standard normal quantile of the level.
struct AverageFigures {
    double estimate = 0.0;
    double standardError = 0.0;
    double lower = 0.0;
    double upper = 0.0;

    bool operator==(const AverageFigures&) const = default;
};

// One parameter averaged over a set of models by their weights, two ways (Burnham and Anderson
// 2002, ch. 4; MuMIn's full and conditional averages):
//  - conditional: over the models that hold it, each weight divided by their sum;
//  - full: over every model, the estimate and its standard error taken as 0 where it is absent,
//    which draws the average towards 0 as the weight of the models without it grows.
// With the parameter in every model the two are the same figures.
//
// Every sum is carried in double-double arithmetic, and the spread about the average is summed
// in a second pass, about the final average: the figures lie within a few units in the last
// place of the exact ones for sets of millions of models. Weights and values are first scaled by
// powers of two (exactly) to near 1, and the standard errors and distances from each average
// again, by the largest of them, so that neither a tiny weight nor a value beyond 1e154 nor a
// standard error 1e154 times below the estimates loses digits to underflow or overflow in the
// products and squares. A figure beyond the doubles is +-inf, never NaN: the average lies among
// the estimates, so only the standard error and the limits can overflow.
class AveragedEstimate {
public:
    // `weights` holds one weight a model, as the statistics give them: finite, none negative.
    // They need not add up to exactly 1: each average is divided by the weights it spans. The
    // columns must hold as many cells as there are weights (std::invalid_argument otherwise), and
    // options.level must lie strictly between 0 and 1.
    static std::variant<AveragedEstimate, AveragingRefusal> of(std::span<const double> weights,
                                                               const ParameterColumns& parameter,
                                                               const AveragingOptions& options,
                                                               const LineOfModel& lineOf);
    // Each parameter in turn, in the order given; when any is refused, the refusal met first
    // reading the file from the top.
    static std::variant<std::vector<AveragedEstimate>, AveragingRefusal>
    ofEach(std::span<const double> weights, std::span<const ParameterColumns> parameters,
           const AveragingOptions& options, const LineOfModel& lineOf);

    const std::string& parameter() const { return parameter_; }
    // How many models hold the parameter, and their share of the weight.
    std::size_t models() const { return models_; }
    double sumOfWeights() const { return sumOfWeights_; }
    const AverageFigures& conditional() const { return conditional_; }
    const AverageFigures& full() const { return full_; }

private:
    AveragedEstimate() = default;

    std::string parameter_;
    std::size_t models_ = 0;
    double sumOfWeights_ = 0.0;
    AverageFigures conditional_;
    AverageFigures full_;
};

} // namespace ostrel
