// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace ostrel::fuzz {

// A strict check of JSON syntax (RFC 8259): no bare inf or nan, no raw control characters in
// strings, no trailing commas.
class JsonChecker {
public:
    // The number of elements when `text` is one JSON array and nothing else but white space.
    static std::optional<std::size_t> arrayLength(std::string_view text);

private:
    explicit JsonChecker(std::string_view text) : text_(text) {}

    bool value();
    bool object();
    bool array(std::size_t& length);
    bool string();
    bool escape();
    bool number();
    bool literal(std::string_view word);
    bool digits();
    bool take(char c);
    void skipSpace();
    bool atEnd() const { return pos_ == text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace ostrel::fuzz
