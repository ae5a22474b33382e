// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// What the name of a header's column says it holds, as R, its packages and pandas name their
// columns: the models' names, their AIC values, K, ln L, n, another criterion's values, or a
// figure worked out from those (a difference, a weight), which is never read as input. Letter
// case does not count: "AICc" and "aicc" are the same column.
class HeaderNames {
public:
    enum class Role { None, Name, Aic, K, LogLikelihood, N, Criterion, Derived };

    static Role roleOf(std::string_view name);
    // The criterion a column of Role::Criterion holds, spelt as papers spell it ("AICc").
    static std::optional<std::string> criterionOf(std::string_view name);
    // Whether two names are the same but for letter case.
    static bool sameName(std::string_view a, std::string_view b);
    // The names that give a role, for messages: "K, df or npar".
    static std::string namesFor(Role role);
};

} // namespace ostrel
