// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColumnLayout.h"

#include "Utf8Text.h"

#include <algorithm>
#include <vector>

namespace ostrel {
namespace {

// Where a column lies among `names`, counted from 0, or why it cannot be found.
std::variant<std::size_t, ReadError> find(const ColumnChoice& choice,
                                          const std::vector<std::string>& names) {
    if (choice.number == 0) {
        const auto named = std::find(names.begin(), names.end(), choice.name);
        if (named != names.end())
            return static_cast<std::size_t>(named - names.begin());
        std::string shown(1, '"');
        shown.append(Utf8Text::quotable(choice.name, ReadError::kQuotedLength)).push_back('"');
        return ReadError{ReadError::Kind::NoSuchColumn, 0, shown, {}, names};
    }
    if (choice.number > names.size())
        return ReadError{
            ReadError::Kind::NoSuchColumn, 0, std::to_string(choice.number), {}, names};
    return choice.number - 1;
}

} // namespace

FieldLayout ColumnLayout::withoutHeader() const {
    FieldLayout fields;
    fields.name = nameColumn ? nameColumn->number - 1 : 0;
    fields.aic = aicColumn ? aicColumn->number - 1 : 1;
    if (readsK())
        fields.k = kColumn ? kColumn->number - 1 : 2;
    return fields;
}

std::variant<FieldLayout, ReadError> ColumnLayout::fromHeader(std::string_view line) const {
    FieldLayout fields;
    fields.quoted = true;
    fields.separator = line.find('\t') != std::string_view::npos ? FieldLayout::Separator::Tab
                                                                 : FieldLayout::Separator::Comma;
    std::vector<std::string> names;
    std::string room;
    for (FieldLayout::Cursor cursor(line, fields); !cursor.atEnd();) {
        std::string_view name;
        if (!cursor.next(name, [&]() -> std::string& { return room; }))
            return ReadError{ReadError::Kind::UnclosedQuote, 1};
        names.emplace_back(name);
    }
    const std::size_t first = names.front().empty() && names.size() > 1 ? 1 : 0;
    const auto place = [&](const std::optional<ColumnChoice>& choice, std::size_t unchosen,
                           std::size_t& into) -> std::optional<ReadError> {
        const auto found = find(choice.value_or(ColumnChoice{first + unchosen + 1, {}}), names);
        if (const auto* error = std::get_if<ReadError>(&found))
            return *error;
        into = std::get<std::size_t>(found);
        return std::nullopt;
    };
    if (auto error = place(nameColumn, 0, fields.name))
        return *error;
    if (auto error = place(aicColumn, 1, fields.aic))
        return *error;
    if (readsK()) {
        std::size_t k = 0;
        if (auto error = place(kColumn, 2, k))
            return *error;
        fields.k = k;
    }
    return fields;
}

} // namespace ostrel
