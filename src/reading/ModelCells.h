// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// The cells read beside each model's name and value, in file order, from the columns a
// ColumnLayout chooses besides them: columns of numbers (a parameter's estimates and standard
// errors), where an empty cell, "NA" or "NaN" is read as NaN, and a column of text (each model's
// terms), read as it stands.
struct ModelCells {
    std::vector<std::string> numberNames;     // each number column's name, as FieldLayout's
    std::vector<std::vector<double>> numbers; // one entry a number column, one cell a model
    std::vector<std::string> texts;           // one cell a model, when a text column is read
    // The number of observations n that every model was fitted to, when a column gives each
    // model's, and the line that gave it first.
    std::optional<double> sampleSize;
    std::size_t sampleSizeLine = 0;
    // What the header chose beyond the options: the criterion whose column holds the values,
    // ranked as they are ("AICc"), and whether the values are each model's ln L.
    std::optional<std::string> rankedAs;
    bool logLikelihoodRead = false;
};

} // namespace ostrel
