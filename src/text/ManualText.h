// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Text laid out for the command's --help and its manual page.
class ManualText {
public:
    // The parts of `text` between the separators, empty ones too.
    static std::vector<std::string> split(std::string_view text, char separator);
    // The words of `text` filled into lines of at most `width` characters; a longer word keeps
    // a line of its own.
    static std::vector<std::string> filled(std::string_view text, std::size_t width);
    // Text as roff reads it: backslashes and dashes escaped (a plain '-' would be set as a
    // hyphen, which a reader cannot paste into a shell), other characters than ASCII by their
    // code point, and a '.' or '\'' that would start a request kept as text.
    static std::string roff(std::string_view text);
    // Tab stops that line up the cells of `rows` (parted by '\n', their cells by tabs) two
    // blanks apart, or one where two would make a row wider than the manual page's text at 80
    // columns.
    static std::string tabStops(std::string_view rows);
};

} // namespace ostrel
