// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ostrel {

// A sentence shown to the user, written with {name} marks where the particulars of one
// occasion go: "Line {line} holds no AIC value. Check the data."
class UserMessage {
public:
    // The text that takes the place of the mark {mark}.
    struct Fill {
        std::string_view mark;
        std::string text;
    };

    constexpr explicit UserMessage(std::string_view pattern) : pattern_(pattern) {}

    // The sentence with each mark replaced by its fill. Fills are not searched for marks, so a
    // quoted field that holds "{line}" shows as written; a mark without a fill stays as written,
    // so that a missing fill shows up in a test rather than vanishing.
    std::string text(std::initializer_list<Fill> fills = {}) const;

    constexpr std::string_view pattern() const { return pattern_; }

private:
    std::string_view pattern_;
};

} // namespace ostrel
