// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "averaging/FormulaTerms.h"
#include "averaging/ParameterColumns.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ostrel {

// The terms each model of a set holds, in file order: each term once by name, and for each
// model the numbers of its terms. Made model by model as a file is read, or from the estimate
// columns of the parameters averaged.
class ModelTerms {
public:
    // Adds the next model, holding the terms of a formula's right-hand side as R writes it, its
    // operators expanded as FormulaTerms reads them: "age + sex + age:sex" and "age*sex" hold
    // three terms. An interaction is the same term whatever the order of its parts ("sex:age" is
    // "age:sex", named as first written); a term written twice counts once. Where the formula
    // uses an operator not expanded, or expands to too many terms, adds nothing and tells why.
    std::optional<FormulaTerms::Refusal> addFormula(std::string_view formula);

    // The models of `parameters`' columns, each holding the parameters whose estimate it has
    // (not NaN); the terms are named after the parameters, in their order. Every column must
    // hold as many cells as the first (std::invalid_argument otherwise).
    static ModelTerms fromEstimates(std::span<const ParameterColumns> parameters);

    std::size_t modelCount() const { return ends_.size(); }
    std::size_t termCount() const { return names_.size(); }
    // Term `term`'s name, counted from 0 in the order first met.
    const std::string& termName(std::size_t term) const { return names_[term]; }
    // The numbers of the terms model `model` holds, in the order written.
    std::span<const std::uint32_t> termsOf(std::size_t model) const;

private:
    // The number of the term named `name`, known by `key`, added when new.
    std::uint32_t termNumber(std::string name, const std::string& key);
    void addTerm(std::uint32_t term, std::size_t modelStart);
    void endModel() { ends_.push_back(terms_.size()); }

    std::vector<std::string> names_;
    std::unordered_map<std::string, std::uint32_t> numbers_; // by key
    std::vector<std::uint32_t> terms_;                       // every model's, one after another
    std::vector<std::size_t> ends_;                          // where each model's end in terms_
};

} // namespace ostrel
