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

    // The count in `text`, or the message that refuses it.
    static std::variant<std::size_t, std::string> check(std::string_view text);
};

} // namespace ostrel
