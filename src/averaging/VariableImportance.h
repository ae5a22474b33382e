// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "averaging/ModelTerms.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace ostrel {

// One term's row: how many models hold it, and their share of the weight.
struct ImportanceRow {
    std::string term;
    std::size_t models = 0;
    double sumOfWeights = 0.0;

    bool operator==(const ImportanceRow&) const = default;
};

// The relative importance of each term (Burnham and Anderson 2002, ch. 4): the sum of the
// weights of the models that hold it, ranked from the largest; equal sums keep the order in
// which the terms were first met. The sums are carried in double-double arithmetic and divided
// by the sum of all the weights, so a term in every model has exactly 1, and a parameter's sum
// is the very figure its average shows.
class VariableImportance {
public:
    // `weights` holds one weight a model of `terms` (std::invalid_argument otherwise), as the
    // statistics give them: finite, none negative, not all 0.
    VariableImportance(std::span<const double> weights, const ModelTerms& terms);

    const std::vector<ImportanceRow>& rows() const { return rows_; }
    // Burnham and Anderson compare these sums only among terms held by equally many models.
    bool countsDiffer() const { return fewestModels() != mostModels(); }
    std::size_t fewestModels() const;
    std::size_t mostModels() const;

private:
    std::vector<ImportanceRow> rows_;
};

} // namespace ostrel
