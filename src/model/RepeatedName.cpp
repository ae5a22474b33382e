// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/RepeatedName.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {

std::optional<RepeatedName> RepeatedName::find(const ModelSet& set) {
    // Sorted by the names' hashes, equal names lie side by side, each run in file order; a
    // sort keeps the memory to one pair a model, where a table of names would hold far more.
    std::vector<std::pair<std::size_t, std::size_t>> hashes(set.count());
    const std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < set.count(); ++i)
        hashes[i] = {hash(set.name(i)), i};
    std::sort(hashes.begin(), hashes.end());
    std::optional<RepeatedName> found;
    for (std::size_t start = 0; start < hashes.size();) {
        std::size_t end = start + 1;
        while (end < hashes.size() && hashes[end].first == hashes[start].first)
            ++end;
        // Names of one hash are nearly always one name; each later one is matched to the
        // earliest of its own name.
        for (std::size_t later = start + 1; later < end; ++later) {
            const std::size_t repeat = hashes[later].second;
            if (found && repeat >= found->repeat)
                break;
            for (std::size_t earlier = start; earlier < later; ++earlier) {
                const std::size_t first = hashes[earlier].second;
                if (set.name(first) == set.name(repeat)) {
                    found = RepeatedName{first, repeat};
                    break;
                }
            }
        }
        start = end;
    }
    return found;
}

} // namespace ostrel
