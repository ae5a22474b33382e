// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"

namespace ostrel {

// Works out the smallest AIC, the differences, the Akaike weights and the evidence ratios; or
// the same from another criterion's values, for a set that holds each model's K and whose every
// K the criterion accepts (std::invalid_argument otherwise). Returns false, leaving the set
// without statistics, when no value lies below kAicSentinel.
bool computeStatistics(ModelSet& set, const Criterion& criterion = {});

// delta / (2 ln 10): the base-10 logarithm of the evidence ratio exp(delta / 2), finite where the
// ratio itself overflows.
double log10EvidenceRatio(double deltaAic);

} // namespace ostrel
