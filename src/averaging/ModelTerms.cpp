// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/ModelTerms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ostrel {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string withoutBlanks(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if (!isBlank(c))
            kept += c;
    return kept;
}

// The term as it is known whatever its parts' order: "sex:age" and "age:sex" are "age:sex".
std::string interactionKey(const std::string& term) {
    std::vector<std::string_view> parts;
    std::string_view rest = term;
    for (std::size_t colon = rest.find(':'); colon != std::string_view::npos;
         colon = rest.find(':')) {
        parts.push_back(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }
    if (parts.empty())
        return term;
    parts.push_back(rest);
    std::sort(parts.begin(), parts.end());
    std::string key;
    for (const std::string_view part : parts) {
        if (!key.empty())
            key += ':';
        key += part;
    }
    return key;
}

bool holdsNoVariable(const std::string& term) {
    return term.empty() || term == "1" || term == "0";
}

} // namespace

void ModelTerms::addFormula(std::string_view formula) {
    if (const std::size_t tilde = formula.rfind('~'); tilde != std::string_view::npos)
        formula.remove_prefix(tilde + 1);
    const std::size_t start = terms_.size();
    while (true) {
        const std::size_t plus = formula.find('+');
        std::string term = withoutBlanks(formula.substr(0, plus));
        if (!holdsNoVariable(term)) {
            const std::string key = interactionKey(term);
            addTerm(termNumber(std::move(term), key), start);
        }
        if (plus == std::string_view::npos)
            break;
        formula.remove_prefix(plus + 1);
    }
    endModel();
}

ModelTerms ModelTerms::fromEstimates(std::span<const ParameterColumns> parameters) {
    ModelTerms terms;
    if (parameters.empty())
        return terms;
    const std::size_t models = parameters.front().estimates.size();
    for (const ParameterColumns& parameter : parameters) {
        if (parameter.estimates.size() != models)
            throw std::invalid_argument("every estimate column must hold one cell a model");
        // Parameters are told apart by their place: two columns of one name stay two terms.
        terms.names_.push_back(parameter.name);
    }
    for (std::size_t model = 0; model < models; ++model) {
        for (std::size_t p = 0; p < parameters.size(); ++p)
            if (!std::isnan(parameters[p].estimates[model]))
                terms.terms_.push_back(static_cast<std::uint32_t>(p));
        terms.endModel();
    }
    return terms;
}

std::span<const std::uint32_t> ModelTerms::termsOf(std::size_t model) const {
    const std::size_t start = model == 0 ? 0 : ends_[model - 1];
    return std::span(terms_).subspan(start, ends_[model] - start);
}

std::uint32_t ModelTerms::termNumber(std::string name, const std::string& key) {
    const auto [known, added] =
        numbers_.try_emplace(key, static_cast<std::uint32_t>(names_.size()));
    if (added) {
        if (names_.size() == std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("more terms than can be numbered");
        names_.push_back(std::move(name));
    }
    return known->second;
}

void ModelTerms::addTerm(std::uint32_t term, std::size_t modelStart) {
    const auto held = terms_.begin() + static_cast<std::ptrdiff_t>(modelStart);
    if (std::find(held, terms_.end(), term) == terms_.end())
        terms_.push_back(term);
}

} // namespace ostrel
