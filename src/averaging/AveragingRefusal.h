// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace ostrel {

// Why a parameter cannot be averaged or the terms cannot be read, and at which line of the file
// (counted from 1) where one line is at fault.
struct AveragingRefusal {
    enum class Kind {
        HalfEmptyPair,          // one of the estimate and its standard error given, not the other
        EstimateNotFinite,      // an infinite estimate
        StandardErrorNotFinite, // an infinite standard error
        NegativeStandardError,
        HeldByNoModel,       // the estimate column empty on every line
        HeldByNoWeight,      // every model that holds it has a weight of 0
        OperatorNotExpanded, // a formula of the terms column uses an operator not expanded
        TooManyTerms,        // a formula of the terms column expands to too many terms
    };

    Kind kind;
    std::size_t line = 0; // 0 where no one line is at fault
    // The column at fault as messages show it; for HalfEmptyPair the one that holds a value.
    std::string column;
    std::string emptyColumn{}; // for HalfEmptyPair
    double value = 0.0;        // for NegativeStandardError
    // For OperatorNotExpanded and TooManyTerms: the operator as written.
    std::string written{};

    // A sentence for the user, naming the line where there is one.
    std::string message() const;
    // Whether this refusal is met first reading the file from the top: any line before the
    // refusals about a whole column, and those in the order found.
    bool comesBefore(const AveragingRefusal& other) const;

    bool operator==(const AveragingRefusal&) const = default;
};

} // namespace ostrel
