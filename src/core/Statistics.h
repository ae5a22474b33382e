// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"

namespace ostrel {

// Fills in the smallest AIC, the differences, the Akaike weights and the evidence ratios.
// Returns false, touching only minAic and bestIndex, when no AIC lies below kAicSentinel.
bool computeStatistics(ModelSet& set);

} // namespace ostrel
