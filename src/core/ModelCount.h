// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace ostrel {

// The count of models typed by the user, checked before any file is chosen.
class ModelCount {
public:
    static constexpr std::size_t kFewest = 2;
    static constexpr std::size_t kMost = 99;

    // Shown when the count field is empty, and when it holds no count from 2 to 99.
    static constexpr const char* kNoCountMessage =
        "Please enter the number of models in the set (2-99).\r\n";
    static constexpr const char* kBadCountMessage =
        "Please enter a valid number of models in the set (2-99).\r\n";
    // Shown when no model's AIC lies below the sentinel.
    static constexpr const char* kNoLowAicMessage =
        "Sorry, can't find low AIC value. Check the data.";

    // The count in `text`, or the message that refuses it.
    static std::variant<std::size_t, std::string> check(std::string_view text);
};

} // namespace ostrel
