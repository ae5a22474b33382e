// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

namespace ostrel {

// One parameter as the file gives it: an estimate and its standard error for each model, in file
// order. A model without the parameter has NaN in both (the reader's form of an empty cell, "NA"
// or "NaN"). The cells must outlive any use of this.
struct ParameterColumns {
    std::string name; // the parameter's, which names its rows: that of its estimate column
    // The two columns as messages show them: a header's name quoted ("\"b_age\""), or a number.
    std::string estimateColumn;
    std::string standardErrorColumn;
    std::span<const double> estimates;
    std::span<const double> standardErrors;
};

} // namespace ostrel
