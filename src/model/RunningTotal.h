// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

namespace ostrel {

// A running sum of non-negative terms with Neumaier's compensation (Kahan's summation, improved
// for terms larger than the sum so far): the rounding errors of the additions are gathered apart
// and added back, so the total stays within about one rounding of the exact sum whatever the
// number of terms, where a plain sum can drift by one rounding per term.
class RunningTotal {
public:
    // Adds a term and returns the total so far.
    double add(double term) {
        const double sum = sum_ + term;
        // The larger of the two loses the low bits the sum cannot hold; both are non-negative,
        // so max and min pick them without a branch that mispredicts on every other term.
        compensation_ += (std::max(sum_, term) - sum) + std::min(sum_, term);
        sum_ = sum;
        // Rounding the compensation may move the last bit either way; a total of non-negative
        // terms must not fall.
        total_ = std::max(total_, sum_ + compensation_);
        return total_;
    }

    double total() const { return total_; }

private:
    double sum_ = 0.0;
    double compensation_ = 0.0;
    double total_ = 0.0;
};

} // namespace ostrel
