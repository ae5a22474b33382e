// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/UserMessage.h"

#include <algorithm>

namespace ostrel {

std::string UserMessage::text(std::initializer_list<Fill> fills) const {
    std::string sentence;
    std::size_t pos = 0;
    while (pos < pattern_.size()) {
        const std::size_t open = pattern_.find('{', pos);
        const std::size_t close =
            open == std::string_view::npos ? open : pattern_.find('}', open + 1);
        // A "{" with no later "}", or no "{" at all, ends the marks: the rest of the pattern is
        // copied as it stands.
        if (close == std::string_view::npos) {
            sentence.append(pattern_.substr(pos));
            break;
        }
        sentence.append(pattern_.substr(pos, open - pos));
        const std::string_view mark = pattern_.substr(open + 1, close - open - 1);
        const auto fill = std::find_if(fills.begin(), fills.end(), [mark](const Fill& candidate) {
            return candidate.mark == mark;
        });
        // An unfilled mark is copied with its braces.
        if (fill == fills.end())
            sentence.append(pattern_.substr(open, close + 1 - open));
        else
            sentence.append(fill->text);
        pos = close + 1;
    }
    return sentence;
}

} // namespace ostrel
