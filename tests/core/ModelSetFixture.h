// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"
#include "model/Statistics.h"

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel::test {

// A set of models with the given names and AIC values.
inline ModelSet namedModelSet(std::initializer_list<std::pair<std::string_view, double>> models) {
    ModelSet set;
    for (const auto& [name, aic] : models)
        set.add(name, aic);
    return set;
}

// A set of models named M1, M2, ... with the given AIC values.
inline ModelSet modelSet(const std::vector<double>& aics) {
    ModelSet set;
    for (double aic : aics)
        set.add("M" + std::to_string(set.count() + 1), aic);
    return set;
}

// The worked example of the documentation: A1 204, A2 202, B1 206, B2 206, C1 214.
inline ModelSet workedExample() {
    return namedModelSet({{"A1", 204}, {"A2", 202}, {"B1", 206}, {"B2", 206}, {"C1", 214}});
}

// The statistics of `set` by `criterion`; a set that has none throws, failing the test.
inline Statistics computed(const ModelSet& set, const Criterion& criterion = {}) {
    std::optional<Statistics> statistics = Statistics::compute(set, criterion);
    if (!statistics)
        throw std::runtime_error("no value of the set lies below the sentinel");
    return std::move(*statistics);
}

} // namespace ostrel::test
