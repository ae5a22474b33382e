// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace ostrel {

// Why a model-set file was refused, and at which line (counted from 1).
struct ReadError {
    enum class Kind {
        NoAicValue,    // the line has no AIC field, or the field is not one whole number
        CommaInAic,    // a decimal comma or a thousands separator in a tab-separated AIC field
        AicOutOfRange, // the number lies beyond what differences can be taken of
        LineTooLong,
        MissingLine, // the file ends before the count of models
        ReadFailed,  // an input/output error
        TooFewModels,
    };

    Kind kind;
    std::size_t line = 0;
    // The AIC field as the line holds it, when the line has one.
    std::optional<std::string> field{};

    // Longest stretch of a field quoted in a message, in characters.
    static constexpr std::size_t kQuotedLength = 40;

    // A sentence for the user, naming the line where there is one and quoting the field.
    std::string message() const;

    bool operator==(const ReadError&) const = default;
};

} // namespace ostrel
