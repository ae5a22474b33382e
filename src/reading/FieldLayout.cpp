// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldLayout.h"

namespace ostrel {
namespace {

// The first of `one` or `other` in `line` from `start`, or the end of the line.
std::size_t find(std::string_view line, std::size_t start, char one, char other) {
    for (std::size_t i = start; i < line.size(); ++i) {
        if (line[i] == one || line[i] == other)
            return i;
    }
    return line.size();
}

// The end of the unquoted field starting at `start`, which follows `before` (a tab, a comma, or
// nothing for the first field).
std::size_t fieldEnd(std::string_view line, std::size_t start, FieldLayout::Separator separator,
                     char before) {
    switch (separator) {
    case FieldLayout::Separator::TabOrComma:
        return before == '\t' ? find(line, start, '\t', '\t') : find(line, start, '\t', ',');
    case FieldLayout::Separator::Tab:
        return find(line, start, '\t', '\t');
    case FieldLayout::Separator::Comma:
        break;
    }
    return find(line, start, ',', ',');
}

// Reads the quoted field whose opening quote is at `start` into `field`; returns the position
// just past its closing quote, or nothing when the line ends first.
std::optional<std::size_t> readQuoted(std::string_view line, std::size_t start,
                                      std::string& field) {
    for (std::size_t i = start + 1; i < line.size(); ++i) {
        if (line[i] != '"') {
            field += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
        } else {
            return i + 1;
        }
    }
    return std::nullopt;
}

} // namespace

bool FieldLayout::split(std::string_view line, std::vector<std::string_view>& fields,
                        std::deque<std::string>& unquoted) const {
    fields.clear();
    unquoted.clear();
    std::size_t pos = 0;
    char before = '\0';
    for (;;) {
        std::size_t end = 0;
        if (quoted && pos < line.size() && line[pos] == '"') {
            std::string& field = unquoted.emplace_back();
            const std::optional<std::size_t> closed = readQuoted(line, pos, field);
            if (!closed)
                return false;
            // Anything between the closing quote and the separator belongs to the field, as
            // spreadsheets read it.
            end = fieldEnd(line, *closed, separator, before);
            field.append(line.substr(*closed, end - *closed));
            fields.push_back(field);
        } else {
            end = fieldEnd(line, pos, separator, before);
            fields.push_back(line.substr(pos, end - pos));
        }
        if (end == line.size())
            return true;
        before = line[end];
        pos = end + 1;
    }
}

} // namespace ostrel
