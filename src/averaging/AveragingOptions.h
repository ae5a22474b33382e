// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ostrel {

// How the unconditional standard error of a model-averaged estimate is worked out, from the
// weights w, estimates t and standard errors s of the models, and the average a (Burnham and
// Anderson 2002, Model Selection and Multimodel Inference, 2nd ed.):
enum class StandardErrorFormula {
    Revised, // eq. 6.12: sqrt(sum w (s^2 + (t - a)^2)), their revised form
    Old,     // eq. 4.9: sum w sqrt(s^2 + (t - a)^2), for comparison with older papers
};

struct AveragingOptions {
    StandardErrorFormula formula = StandardErrorFormula::Revised;
    // The confidence level of the limits average -/+ z SE, strictly between 0 and 1.
    double level = 0.95;
};

} // namespace ostrel
