// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NameChanges.h"

#include <utility>

namespace ostrel {

void NameChanges::add(std::string from, std::string to) {
    // A later change of the same name replaces the earlier one, so the last NEW given wins.
    changes_.insert_or_assign(std::move(from), std::move(to));
}

std::string_view NameChanges::shown(std::string_view name) const {
    const auto change = changes_.find(name);
    // The transparent comparator lets a string_view be looked up without building a string. The
    // view returned points into the map.
    return change == changes_.end() ? name : std::string_view(change->second);
}

ModelSet NameChanges::appliedTo(const ModelSet& set) const {
    ModelSet renamed;
    for (std::size_t i = 0; i < set.count(); ++i) {
        // This follows the set's K mode, since mixing models with and without K would throw.
        if (set.hasK())
            renamed.add(shown(set.name(i)), set.aic(i), set.k(i));
        else
            renamed.add(shown(set.name(i)), set.aic(i));
    }
    return renamed;
}

} // namespace ostrel
