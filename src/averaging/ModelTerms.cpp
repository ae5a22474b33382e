// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/ModelTerms.h"

#include "averaging/FormulaTerms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ostrel {
namespace {

// Names a term by its variables joined with ':' in their order, so {"sex","age"} is "sex:age". A
// term of one variable is its own name, and an empty one gives "".
std::string joined(const FormulaTerms::Term& variables) {
    std::string name;
    for (const std::string& variable : variables) {
        if (!name.empty())
            name += ':';
        name += variable;
    }
    return name;
}

// The term as it is known whatever its variables' order: "sex:age" and "age:sex" are "age:sex".
std::string interactionKey(const FormulaTerms::Term& variables, const std::string& name) {
    // Only interactions need a sorted key. Since termNumber keeps the name only when the key is
    // new, the name stays as first written.
    if (variables.size() < 2)
        return name;
    FormulaTerms::Term sorted = variables;
    std::sort(sorted.begin(), sorted.end());
    return joined(sorted);
}

} // namespace

std::optional<FormulaTerms::Refusal> ModelTerms::addFormula(std::string_view formula) {
    const auto expanded = FormulaTerms::expand(formula);
    // A refused formula returns before anything is added, so no partial model is left behind.
    if (const auto* refused = std::get_if<FormulaTerms::Refusal>(&expanded))
        return *refused;
    // Duplicates are looked for only from here on, within this model. So "a + a" holds a once,
    // while a term another model holds is still added.
    const std::size_t start = terms_.size();
    for (const FormulaTerms::Term& term : std::get<std::vector<FormulaTerms::Term>>(expanded)) {
        std::string name = joined(term);
        const std::string key = interactionKey(term, name);
        addTerm(termNumber(std::move(name), key), start);
    }
    // The model is closed even when the formula gave no terms, so an empty formula still counts as
    // a model.
    endModel();
    return std::nullopt;
}

ModelTerms ModelTerms::fromEstimates(std::span<const ParameterColumns> parameters) {
    ModelTerms terms;
    if (parameters.empty())
        return terms;
    // The first column's cell count fixes the number of models, and every other column is checked
    // against it.
    const std::size_t models = parameters.front().estimates.size();
    for (const ParameterColumns& parameter : parameters) {
        if (parameter.estimates.size() != models)
            throw std::invalid_argument("every estimate column must hold one cell a model");
        // Parameters are told apart by their place: two columns of one name stay two terms.
        terms.names_.push_back(parameter.name);
    }
    // The numbers here are column positions, and numbers_ is never filled. So two columns of one
    // name stay two terms, and a NaN cell leaves that parameter out of that model.
    for (std::size_t model = 0; model < models; ++model) {
        for (std::size_t p = 0; p < parameters.size(); ++p)
            if (!std::isnan(parameters[p].estimates[model]))
                terms.terms_.push_back(static_cast<std::uint32_t>(p));
        terms.endModel();
    }
    return terms;
}

std::span<const std::uint32_t> ModelTerms::termsOf(std::size_t model) const {
    // ends_ holds cumulative ends, so model k spans ends_[k-1] to ends_[k]. With ends_ {2,2,5},
    // model 1 is empty and model 2 is terms_[2] to terms_[4].
    const std::size_t start = model == 0 ? 0 : ends_[model - 1];
    return std::span(terms_).subspan(start, ends_[model] - start);
}

std::uint32_t ModelTerms::termNumber(std::string name, const std::string& key) {
    // try_emplace offers the next free number and inserts it only for an unknown key. For a known
    // key it returns the existing number, and `name` is dropped.
    const auto [known, added] =
        numbers_.try_emplace(key, static_cast<std::uint32_t>(names_.size()));
    if (added) {
        // Throws when names_ already holds as many names as the largest uint32_t.
        if (names_.size() == std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("more terms than can be numbered");
        names_.push_back(std::move(name));
    }
    return known->second;
}

void ModelTerms::addTerm(std::uint32_t term, std::size_t modelStart) {
    // Searches only this model's terms, from `modelStart` to the end, so the cost grows with the
    // model's size rather than the whole set's.
    const auto held = terms_.begin() + static_cast<std::ptrdiff_t>(modelStart);
    if (std::find(held, terms_.end(), term) == terms_.end())
        terms_.push_back(term);
}

} // namespace ostrel
