// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineSource.h"
#include "ModelSet.h"
#include "ReadError.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// Turns the lines of a model-set file into a ModelSet: a name, a tab or comma, an AIC value.
// Lines that hold no usable AIC value are refused rather than read as AIC 0, which would make
// them the best model, and an AIC field is read whole or refused, never from its first digits:
// "1,204.5" read as 1 would give that model almost all the weight.
class ModelSetReader {
public:
    // Longest name kept, in characters.
    static constexpr std::size_t kNameLength = 8;

    // Reads exactly `count` lines; a file that ends sooner is refused.
    static std::optional<ReadError> readModelSet(LineSource& source, std::size_t count,
                                                 ModelSet& set);

    // Reads every line; empty lines at the very end of the file are ignored.
    static std::optional<ReadError> readAllModels(LineSource& source, ModelSet& set);

    // One line's fields as read.
    struct ParsedLine {
        std::string name;    // cut to kNameLength characters, valid UTF-8
        std::string aicText; // the AIC field as read
        double aic = 0.0;
    };

    // Parses one line (already without its line end) numbered `lineNumber`.
    static std::optional<ReadError> parseLine(std::string_view line, std::size_t lineNumber,
                                              ParsedLine& entry);
};

} // namespace ostrel
