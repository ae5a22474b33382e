// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace ostrel {

// Why a model-set file was refused, and at which line (counted from 1).
struct ReadError {
    enum class Kind {
        NoAicValue,    // the AIC field does not begin with a number
        AicOutOfRange, // the number lies beyond what differences can be taken of
        LineTooLong,
        MissingLine, // the file ends before the count of models
        ReadFailed,  // an input/output error
        TooFewModels,
    };

    Kind kind;
    std::size_t line = 0;

    // A sentence for the user, naming the line where there is one.
    std::string message() const;

    bool operator==(const ReadError&) const = default;
};

} // namespace ostrel
