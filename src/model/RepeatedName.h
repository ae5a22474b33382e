// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"

#include <cstddef>
#include <optional>

namespace ostrel {

// Two models of a set that share a name, which no ranking or average can tell apart: the first
// model in file order whose name an earlier model has, and that earlier model, by index.
struct RepeatedName {
    std::size_t first = 0;
    std::size_t repeat = 0;

    // The repeated name that comes first in file order, or nothing when every name is the
    // model's own.
    static std::optional<RepeatedName> find(const ModelSet& set);

    bool operator==(const RepeatedName&) const = default;
};

} // namespace ostrel
