// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/ColumnLayout.h"

#include "text/Utf8Text.h"

#include <algorithm>
#include <vector>

namespace ostrel {
namespace {

// Where a column lies among `names`, counted from 0, or why it cannot be found.
std::variant<std::size_t, ReadError> find(const ColumnChoice& choice,
                                          const std::vector<std::string>& names) {
    if (choice.number == 0) {
        // A header may name two columns alike, which R and pandas would have renamed: the name
        // then chooses neither.
        std::vector<std::size_t> positions;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == choice.name)
                positions.push_back(i + 1);
        if (positions.size() == 1)
            return positions.front() - 1;
        if (positions.empty())
            return ReadError{ReadError::Kind::NoSuchColumn, 0, choice.shown(), {}, names};
        ReadError error{ReadError::Kind::AmbiguousColumn, 0, choice.shown()};
        error.positions = std::move(positions);
        return error;
    }
    if (choice.number > names.size())
        return ReadError{ReadError::Kind::NoSuchColumn, 0, choice.shown(), {}, names};
    return choice.number - 1;
}

// The cell columns of `columns`, each placed by `place`, which may refuse one, and named after
// the header's name of its column, or without a header after its number.
template <typename Place>
std::optional<ReadError> placeCells(const ColumnLayout& columns, FieldLayout& fields,
                                    const std::vector<std::string>* names, Place place) {
    const auto placed =
        [&](const ColumnChoice& choice) -> std::variant<FieldLayout::Cell, ReadError> {
        FieldLayout::Cell cell{0, choice.shown(), {}};
        if (auto error = place(choice, cell.field))
            return *error;
        cell.name = names ? (*names)[cell.field] : "column " + std::to_string(cell.field + 1);
        return cell;
    };
    for (const ColumnChoice& choice : columns.numberColumns) {
        auto cell = placed(choice);
        if (auto* error = std::get_if<ReadError>(&cell))
            return *error;
        fields.numbers.push_back(std::get<FieldLayout::Cell>(std::move(cell)));
    }
    if (columns.textColumn) {
        auto cell = placed(*columns.textColumn);
        if (auto* error = std::get_if<ReadError>(&cell))
            return *error;
        fields.text = std::get<FieldLayout::Cell>(std::move(cell));
    }
    return std::nullopt;
}

// The separator a header line uses: a tab wherever there is one, else the more frequent of
// semicolons and commas.
FieldLayout::Separator separatorOf(std::string_view line) {
    if (line.find('\t') != std::string_view::npos)
        return FieldLayout::Separator::Tab;
    const auto semicolons = std::count(line.begin(), line.end(), ';');
    const auto commas = std::count(line.begin(), line.end(), ',');
    return semicolons > commas ? FieldLayout::Separator::Semicolon : FieldLayout::Separator::Comma;
}

} // namespace

std::string ColumnChoice::shown() const {
    if (number != 0)
        return std::to_string(number);
    std::string quoted(1, '"');
    quoted.append(Utf8Text::quotable(name, ReadError::kQuotedLength)).push_back('"');
    return quoted;
}

void ColumnLayout::setNumberForm(FieldLayout& fields) const {
    fields.decimalComma =
        decimalComma.value_or(fields.separator == FieldLayout::Separator::Semicolon);
}

FieldLayout ColumnLayout::withoutHeader() const {
    FieldLayout fields;
    // A decimal comma leaves the comma no separator's job: the fields are parted by tabs.
    if (separator)
        fields.separator = *separator;
    else if (decimalComma.value_or(false))
        fields.separator = FieldLayout::Separator::Tab;
    setNumberForm(fields);
    fields.name = nameColumn ? nameColumn->number - 1 : 0;
    fields.logLikelihood = logLikelihoodColumn.has_value();
    const std::optional<ColumnChoice>& valueColumn = this->valueColumn();
    fields.aic = valueColumn ? valueColumn->number - 1 : 1;
    if (readsK())
        fields.k = kColumn ? kColumn->number - 1 : 2;
    if (nColumn)
        fields.n = nColumn->number - 1;
    placeCells(*this, fields, nullptr, [](const ColumnChoice& choice, std::size_t& into) {
        into = choice.number - 1;
        return std::optional<ReadError>();
    });
    return fields;
}

std::variant<FieldLayout, ReadError> ColumnLayout::fromHeader(std::string_view line) const {
    FieldLayout fields;
    fields.quoted = true;
    fields.separator = separator.value_or(separatorOf(line));
    setNumberForm(fields);
    // "204,5" cut at its comma would be read as 204 and 5.
    if (fields.decimalComma && fields.separator == FieldLayout::Separator::Comma)
        return ReadError{ReadError::Kind::DecimalCommaAmongCommas, 0};
    std::vector<std::string> names;
    std::string room;
    for (FieldLayout::Cursor cursor(line, fields); !cursor.atEnd();) {
        std::string_view name;
        if (!cursor.next(name, [&]() -> std::string& { return room; }))
            return ReadError{ReadError::Kind::UnclosedQuote, 1};
        names.emplace_back(name);
    }
    const std::size_t first = names.front().empty() && names.size() > 1 ? 1 : 0;
    const auto placeNamed = [&](const ColumnChoice& choice,
                                std::size_t& into) -> std::optional<ReadError> {
        const auto found = find(choice, names);
        if (const auto* error = std::get_if<ReadError>(&found))
            return *error;
        into = std::get<std::size_t>(found);
        return std::nullopt;
    };
    const auto place = [&](const std::optional<ColumnChoice>& choice, std::size_t unchosen,
                           std::size_t& into) {
        return placeNamed(choice.value_or(ColumnChoice{first + unchosen + 1, {}}), into);
    };
    if (auto error = place(nameColumn, 0, fields.name))
        return *error;
    fields.logLikelihood = logLikelihoodColumn.has_value();
    if (auto error = place(valueColumn(), 1, fields.aic))
        return *error;
    if (readsK()) {
        std::size_t k = 0;
        if (auto error = place(kColumn, 2, k))
            return *error;
        fields.k = k;
    }
    if (nColumn) {
        std::size_t n = 0;
        if (auto error = placeNamed(*nColumn, n))
            return *error;
        fields.n = n;
    }
    if (auto error = placeCells(*this, fields, &names, placeNamed))
        return *error;
    return fields;
}

} // namespace ostrel
