// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace ostrel {

// One model of a model-set file and the figures computed for it, as Statistics::model hands it
// out. The name is a view into the set and stays valid while the set is neither changed nor
// dropped.
struct ModelEntry {
    std::string_view name; // UTF-8, at most ModelSet::kLongestName bytes
    double aic = 0.0;      // as read
    // The value of the criterion the set is ranked by less the smallest: the AIC difference,
    // unless another criterion was chosen.
    double delta = 0.0;
    double weight = 0.0;
    double evidenceRatio = 0.0;
    double k = 0.0;         // estimated parameters, for criteria that count them
    double criterion = 0.0; // the value ranked: the AIC itself, or the AICc and the like
};

} // namespace ostrel
