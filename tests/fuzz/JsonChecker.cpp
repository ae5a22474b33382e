// SPDX-License-Identifier: GPL-3.0-or-later
#include "JsonChecker.h"

namespace ostrel::fuzz {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

std::optional<std::size_t> JsonChecker::arrayLength(std::string_view text) {
    JsonChecker checker(text);
    std::size_t length = 0;
    checker.skipSpace();
    if (!checker.array(length))
        return std::nullopt;
    checker.skipSpace();
    if (!checker.atEnd())
        return std::nullopt;
    return length;
}

void JsonChecker::skipSpace() {
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
        ++pos_;
}

bool JsonChecker::take(char c) {
    if (atEnd() || text_[pos_] != c)
        return false;
    ++pos_;
    return true;
}

bool JsonChecker::value() {
    skipSpace();
    std::size_t ignored = 0;
    bool ok = false;
    switch (peek()) {
    case '{':
        ok = object();
        break;
    case '[':
        ok = array(ignored);
        break;
    case '"':
        ok = string();
        break;
    case 't':
        ok = literal("true");
        break;
    case 'f':
        ok = literal("false");
        break;
    case 'n':
        ok = literal("null");
        break;
    default:
        ok = number();
    }
    skipSpace();
    return ok;
}

bool JsonChecker::object() {
    take('{');
    skipSpace();
    if (take('}'))
        return true;
    do {
        skipSpace();
        if (!string())
            return false;
        skipSpace();
        if (!take(':') || !value())
            return false;
    } while (take(','));
    return take('}');
}

bool JsonChecker::array(std::size_t& length) {
    if (!take('['))
        return false;
    skipSpace();
    if (take(']'))
        return true;
    do {
        if (!value())
            return false;
        ++length;
    } while (take(','));
    return take(']');
}

bool JsonChecker::string() {
    if (!take('"'))
        return false;
    while (!atEnd()) {
        const char c = text_[pos_++];
        if (c == '"')
            return true;
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
        if (c == '\\' && !escape())
            return false;
    }
    return false;
}

bool JsonChecker::escape() {
    if (atEnd())
        return false;
    const char c = text_[pos_++];
    if (c != 'u')
        return std::string_view("\"\\/bfnrt").find(c) != std::string_view::npos;
    for (int i = 0; i < 4; ++i) {
        if (!isHexDigit(peek()))
            return false;
        ++pos_;
    }
    return true;
}

bool JsonChecker::digits() {
    const std::size_t start = pos_;
    while (isDigit(peek()))
        ++pos_;
    return pos_ > start;
}

bool JsonChecker::number() {
    take('-');
    if (!take('0') && !(peek() >= '1' && peek() <= '9' && digits()))
        return false;
    if (take('.') && !digits())
        return false;
    if (take('e') || take('E')) {
        if (!take('+'))
            take('-');
        return digits();
    }
    return true;
}

bool JsonChecker::literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word)
        return false;
    pos_ += word.size();
    return true;
}

} // namespace ostrel::fuzz
