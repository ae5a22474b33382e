// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelEntry.h"

#include <cstddef>
#include <vector>

namespace ostrel {

// Starting value of the search for the smallest AIC: only a value strictly below it can win.
inline constexpr double kAicSentinel = 99999999999.0;

// The models of one file, in file order, with the figures that computeStatistics fills in.
struct ModelSet {
    std::size_t count = 0;
    std::vector<ModelEntry> models;
    // Number of the best model counted from 1, as in the report; 0 while none is found.
    std::size_t bestIndex = 0;
    double minAic = kAicSentinel;
    double weightSum = 0.0;

    const ModelEntry& best() const { return models[bestIndex - 1]; }
};

} // namespace ostrel
