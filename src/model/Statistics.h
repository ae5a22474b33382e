// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"

namespace ostrel {

// Works out the smallest AIC, the differences, the Akaike weights and the evidence ratios.
// Returns false, leaving the set without statistics, when no AIC lies below kAicSentinel.
bool computeStatistics(ModelSet& set);

// delta / (2 ln 10): the base-10 logarithm of the evidence ratio exp(delta / 2), finite where the
// ratio itself overflows.
double log10EvidenceRatio(double deltaAic);

} // namespace ostrel
