// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelEntry.h"

#include <cstddef>

namespace ostrel {

// One row of a report or table: which model it shows and, when the rows are ranked, the figures
// that only exist in ranked order.
struct TableRow {
    std::size_t index = 0;         // of the model in its ModelSet, counted from 0
    ModelEntry model;              // that model and its figures
    std::size_t rank = 0;          // 1 for the smallest value; tied values share the lower rank
    double cumulativeWeight = 0.0; // the weights of this row and all rows above it
    bool inConfidenceSet = false;
};

} // namespace ostrel
