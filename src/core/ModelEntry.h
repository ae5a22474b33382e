// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace ostrel {

// One model of a model-set file and the figures computed for it.
struct ModelEntry {
    std::string name;    // UTF-8, at most 8 characters
    std::string aicText; // the AIC field as read
    double aic = 0.0;
    double deltaAic = 0.0;
    double weight = 0.0;
    double evidenceRatio = 0.0;
};

} // namespace ostrel
