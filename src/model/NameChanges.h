// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace ostrel {

// The names a paper uses in place of those of the file (--rename OLD=NEW): a model's, or a
// parameter's or a term's in the tables of averages and sums of weights, matched whole and
// exactly. Each name changes once, to the last NEW given for it: A=B with B=C shows A as B.
class NameChanges {
public:
    void add(std::string from, std::string to);
    bool empty() const { return changes_.empty(); }
    // The name as shown: its NEW, or itself.
    std::string_view shown(std::string_view name) const;
    // The same models, in the same order, under the names shown.
    ModelSet appliedTo(const ModelSet& set) const;

private:
    std::map<std::string, std::string, std::less<>> changes_;
};

} // namespace ostrel
