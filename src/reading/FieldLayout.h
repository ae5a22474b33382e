// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Where a line's fields part and which of them hold the name, the AIC value and K, counted
// from 0. A file without a header parts its fields as the window does: a tab and a comma alike,
// except that a field after a tab runs to the next tab. A file with a header parts them at the
// one separator its header uses, and a field may be quoted as in RFC 4180.
struct FieldLayout {
    enum class Separator { TabOrComma, Tab, Comma };

    Separator separator = Separator::TabOrComma;
    bool quoted = false;
    std::size_t name = 0;
    std::size_t aic = 1;
    std::optional<std::size_t> k;

    // Whether the name and the AIC value are the first two fields, parted as the window parts
    // them, and K, when it is read, the third.
    bool partsAsTheWindow() const {
        return separator == Separator::TabOrComma && !quoted && name == 0 && aic == 1 &&
               (!k || *k == 2);
    }

    // Cuts `line` into `fields`, quotes taken off and doubled quotes made single; false when a
    // quoted field is not closed on the line. A field views the line, or `unquoted` for a
    // quoted one: the fields hold while both are left unchanged.
    bool split(std::string_view line, std::vector<std::string_view>& fields,
               std::deque<std::string>& unquoted) const;
};

} // namespace ostrel
