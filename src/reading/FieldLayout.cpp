// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/FieldLayout.h"

namespace ostrel {

std::optional<std::string_view> FieldLayout::Cursor::nextQuoted(std::string& room) {
    room.clear();
    for (std::size_t i = start_ + 1; i < line_.size(); ++i) {
        if (line_[i] != '"') {
            room += line_[i];
        } else if (i + 1 < line_.size() && line_[i + 1] == '"') {
            room += '"';
            ++i;
        } else {
            // Anything between the closing quote and the separator belongs to the field, as
            // spreadsheets read it.
            const std::size_t end = fieldEnd(i + 1);
            room.append(line_.substr(i + 1, end - (i + 1)));
            passSeparator(end);
            return room;
        }
    }
    return std::nullopt;
}

} // namespace ostrel
