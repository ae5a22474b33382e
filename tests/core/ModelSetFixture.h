// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ModelSet.h"

#include <string>
#include <vector>

namespace ostrel::test {

// A set of models named M1, M2, ... with the given AIC values.
inline ModelSet modelSet(const std::vector<double>& aics) {
    ModelSet set;
    for (double aic : aics) {
        ModelEntry& entry = set.models.emplace_back();
        entry.name = "M" + std::to_string(set.models.size());
        entry.aic = aic;
        entry.aicText = std::to_string(aic);
    }
    set.count = set.models.size();
    return set;
}

// The worked example of the documentation: A1 204, A2 202, B1 206, B2 206, C1 214.
inline ModelSet workedExample() {
    ModelSet set = modelSet({204, 202, 206, 206, 214});
    const char* names[] = {"A1", "A2", "B1", "B2", "C1"};
    for (std::size_t i = 0; i < set.count; ++i)
        set.models[i].name = names[i];
    return set;
}

} // namespace ostrel::test
