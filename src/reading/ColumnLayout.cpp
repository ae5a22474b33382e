// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/ColumnLayout.h"

#include "reading/HeaderNames.h"
#include "text/Utf8Text.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {
namespace {

// The roles of the columns the options choose, as messages word them.
constexpr std::string_view kNamesRole = "the names (--name-column)";
constexpr std::string_view kValuesRole = "the values (--aic-column)";
constexpr std::string_view kLogLikelihoodRole = "ln L (--loglik-column)";
constexpr std::string_view kKRole = "K (--k-column)";
constexpr std::string_view kNRole = "n (--n-column)";

ChosenColumn chosen(const ColumnChoice& column, std::string_view role) {
    return {column, std::string(role)};
}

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
        [&](const ChosenColumn& choice) -> std::variant<FieldLayout::Cell, ReadError> {
        FieldLayout::Cell cell{0, choice.column.shown(), {}};
        if (auto error = place(choice, cell.field))
            return *error;
        cell.name = names ? (*names)[cell.field] : "column " + std::to_string(cell.field + 1);
        return cell;
    };
    for (const ChosenColumn& choice : columns.numberColumns) {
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

// The separator a header line uses: a tab wherever there is one outside quotes, else the more
// frequent of semicolons and commas outside quotes.
FieldLayout::Separator separatorOf(std::string_view line) {
    bool quoted = false;
    std::size_t semicolons = 0;
    std::size_t commas = 0;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\t')
            return FieldLayout::Separator::Tab;
        else if (c == ';')
            ++semicolons;
        else if (c == ',')
            ++commas;
    }
    return semicolons > commas ? FieldLayout::Separator::Semicolon : FieldLayout::Separator::Comma;
}

using Role = HeaderNames::Role;

// A header's columns, what each one's name says it holds, and which are placed already.
struct HeaderColumns {
    std::vector<std::string> names;
    std::vector<Role> roles;
    std::vector<bool> taken;
    // The role each column is chosen for by the options, empty for one they do not choose.
    std::vector<std::string> chosenFor;

    explicit HeaderColumns(std::vector<std::string> columnNames) : names(std::move(columnNames)) {
        for (const std::string& name : names)
            roles.push_back(HeaderNames::roleOf(name));
        taken.assign(names.size(), false);
        chosenFor.assign(names.size(), {});
    }

    // R's row names and pandas' index: a first column without a name.
    bool hasRowNames() const { return names.size() > 1 && names.front().empty(); }

    // The one untaken column whose name gives it `role`; nothing when none does, and a usage
    // error when several do.
    std::variant<std::optional<std::size_t>, ReadError> byRole(Role role) const {
        std::vector<std::size_t> positions;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (roles[i] == role && !taken[i])
                positions.push_back(i + 1);
        if (positions.size() > 1) {
            ReadError error{ReadError::Kind::ColumnsShareRole, 0};
            error.role = role;
            error.positions = std::move(positions);
            error.columns = names;
            return error;
        }
        if (positions.empty())
            return std::nullopt;
        return std::optional(positions.front() - 1);
    }

    // The first untaken column after the row names whose name gives it no role of its own.
    std::optional<std::size_t> byPosition() const {
        for (std::size_t i = hasRowNames() ? 1 : 0; i < names.size(); ++i)
            if (!taken[i] && roles[i] == Role::None)
                return i;
        return std::nullopt;
    }

    ReadError noneFor(Role role) const {
        ReadError error{ReadError::Kind::NoColumnForRole, 0};
        error.role = role;
        error.columns = names;
        return error;
    }

    // How a column is named in messages: its number and its name.
    std::string shown(std::size_t field) const {
        return ColumnChoice{field + 1, {}}.shown() + " (" + ColumnChoice{0, names[field]}.shown() +
               ")";
    }
};

// A chosen column found in the header and taken; one that another role chose already is
// refused, as "--name-column model --aic-column 1" would read the names as values.
std::optional<ReadError> placeChoice(const ChosenColumn& choice, HeaderColumns& header,
                                     std::size_t& into) {
    const auto found = find(choice.column, header.names);
    if (const auto* error = std::get_if<ReadError>(&found))
        return *error;
    const std::size_t field = std::get<std::size_t>(found);
    if (!header.chosenFor[field].empty()) {
        ReadError error{ReadError::Kind::ColumnChosenTwice, 0};
        error.column = header.shown(field);
        error.chosenFor = {header.chosenFor[field], choice.role};
        return error;
    }
    into = field;
    header.taken[into] = true;
    header.chosenFor[into] = choice.role;
    return std::nullopt;
}

// The columns the options choose.
std::optional<ReadError> placeChosen(const ColumnLayout& layout, HeaderColumns& header,
                                     FieldLayout& fields) {
    if (layout.nameColumn)
        if (auto error = placeChoice(chosen(*layout.nameColumn, kNamesRole), header, fields.name))
            return error;
    fields.logLikelihood = layout.logLikelihoodColumn.has_value();
    if (const auto& value = layout.valueColumn())
        if (auto error =
                placeChoice(chosen(*value, fields.logLikelihood ? kLogLikelihoodRole : kValuesRole),
                            header, fields.aic))
            return error;
    if (layout.kColumn) {
        std::size_t k = 0;
        if (auto error = placeChoice(chosen(*layout.kColumn, kKRole), header, k))
            return error;
        fields.k = k;
    }
    if (layout.nColumn) {
        std::size_t n = 0;
        if (auto error = placeChoice(chosen(*layout.nColumn, kNRole), header, n))
            return error;
        fields.n = n;
    }
    return std::nullopt;
}

// The column of the values ranked: the AIC, another criterion's values, or ln L.
std::optional<ReadError> placeValues(const ColumnLayout& layout, HeaderColumns& header,
                                     FieldLayout& fields) {
    std::optional<std::size_t> values;
    const auto byRole = [&](Role role) -> std::optional<ReadError> {
        if (values)
            return std::nullopt;
        auto found = header.byRole(role);
        if (auto* error = std::get_if<ReadError>(&found))
            return *error;
        values = std::get<std::optional<std::size_t>>(found);
        return std::nullopt;
    };
    // Values under --label's name: the column of that name, else the AIC's.
    if (layout.criterion.isLabelled())
        for (std::size_t i = 0; i < header.names.size() && !values; ++i)
            if (!header.taken[i] && HeaderNames::sameName(header.names[i], fields.valuesName))
                values = i;
    if (auto error = byRole(Role::Aic))
        return error;
    if (!layout.criterion.isLabelled()) {
        // A table that holds another criterion's values and no AIC is ranked by them, as its
        // maker ranked it; a criterion worked out here needs ln L instead.
        if (!layout.criterion.isComputed()) {
            if (auto error = byRole(Role::Criterion))
                return error;
            if (values && header.roles[*values] == Role::Criterion)
                fields.valuesName = HeaderNames::criterionOf(header.names[*values]).value();
        }
        if (auto error = byRole(Role::LogLikelihood))
            return error;
        fields.logLikelihood = values && header.roles[*values] == Role::LogLikelihood;
    }
    // Only a table of a name and one more column leaves no doubt about which holds the values.
    if (!values && header.names.size() <= 2)
        values = header.byPosition();
    if (!values)
        return header.noneFor(Role::Aic);
    header.taken[*values] = true;
    fields.aic = *values;
    return std::nullopt;
}

// The column of `role` found by its name, else by its place when `byPlace`, taken into `into`.
std::optional<ReadError> placeRole(HeaderColumns& header, Role role, bool byPlace,
                                   std::size_t& into) {
    auto found = header.byRole(role);
    if (auto* error = std::get_if<ReadError>(&found))
        return *error;
    std::optional<std::size_t> field = std::get<std::optional<std::size_t>>(found);
    // R's row names hold the names unless another column is named for them.
    if (!field && role == Role::Name && header.hasRowNames() && !header.taken[0])
        field = 0;
    if (!field && byPlace)
        field = header.byPosition();
    if (!field)
        return header.noneFor(role);
    header.taken[*field] = true;
    into = *field;
    return std::nullopt;
}

// The columns the options leave unchosen, found by their names, and where no name says, by
// their place. K is read where a criterion or ln L needs it, n where a criterion needs it and
// no --sample-size gives it.
std::optional<ReadError> placeNamed(const ColumnLayout& layout, HeaderColumns& header,
                                    FieldLayout& fields) {
    if (!layout.nameColumn)
        if (auto error = placeRole(header, Role::Name, true, fields.name))
            return error;
    if (!layout.valueColumn())
        if (auto error = placeValues(layout, header, fields))
            return error;
    fields.valuesShown = header.shown(fields.aic);
    const Criterion& criterion = layout.criterion;
    std::size_t field = 0;
    if (!fields.k && (criterion.isComputed() || fields.logLikelihood)) {
        if (auto error = placeRole(header, Role::K, true, field))
            return error;
        fields.k = field;
    }
    if (!fields.n && Criterion::needsSampleSize(criterion.kind()) &&
        criterion.sampleSize() == 0.0) {
        if (auto error = placeRole(header, Role::N, false, field))
            return error;
        fields.n = field;
    }
    if (fields.k)
        fields.kShown = header.shown(*fields.k);
    if (fields.n)
        fields.nShown = header.shown(*fields.n);
    return std::nullopt;
}

} // namespace

std::string ColumnChoice::shown() const {
    if (number != 0)
        return std::to_string(number);
    std::string quoted(1, '"');
    quoted.append(Utf8Text::quotable(name, ReadError::kQuotedLength)).push_back('"');
    return quoted;
}

std::vector<ChosenColumn> ColumnLayout::chosenColumns() const {
    std::vector<ChosenColumn> columns;
    const std::pair<const std::optional<ColumnChoice>*, std::string_view> roles[] = {
        {&nameColumn, kNamesRole},
        {&aicColumn, kValuesRole},
        {&logLikelihoodColumn, kLogLikelihoodRole},
        {&kColumn, kKRole},
        {&nColumn, kNRole}};
    for (const auto& [column, role] : roles)
        if (*column)
            columns.push_back(chosen(**column, role));
    columns.insert(columns.end(), numberColumns.begin(), numberColumns.end());
    if (textColumn)
        columns.push_back(*textColumn);
    return columns;
}

void ColumnLayout::setShared(FieldLayout& fields) const {
    fields.decimalComma =
        decimalComma.value_or(fields.separator == FieldLayout::Separator::Semicolon);
    fields.valuesName = criterion.isComputed() ? Criterion().name() : criterion.name();
}

FieldLayout ColumnLayout::withoutHeader() const {
    FieldLayout fields;
    // A decimal comma leaves the comma no separator's job: the fields are parted by tabs.
    if (separator)
        fields.separator = *separator;
    else if (decimalComma.value_or(false))
        fields.separator = FieldLayout::Separator::Tab;
    setShared(fields);
    fields.name = nameColumn ? nameColumn->number - 1 : 0;
    fields.logLikelihood = logLikelihoodColumn.has_value();
    const std::optional<ColumnChoice>& valueColumn = this->valueColumn();
    fields.aic = valueColumn ? valueColumn->number - 1 : 1;
    if (readsK())
        fields.k = kColumn ? kColumn->number - 1 : 2;
    if (nColumn)
        fields.n = nColumn->number - 1;
    fields.valuesShown = std::to_string(fields.aic + 1);
    if (fields.k)
        fields.kShown = std::to_string(*fields.k + 1);
    if (fields.n)
        fields.nShown = std::to_string(*fields.n + 1);
    placeCells(*this, fields, nullptr, [](const ChosenColumn& choice, std::size_t& into) {
        into = choice.column.number - 1;
        return std::optional<ReadError>();
    });
    return fields;
}

std::variant<FieldLayout, ReadError> ColumnLayout::fromHeader(std::string_view line) const {
    FieldLayout fields;
    fields.quoted = true;
    fields.separator = separator.value_or(separatorOf(line));
    setShared(fields);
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
    HeaderColumns header(std::move(names));
    if (auto error = placeChosen(*this, header, fields))
        return *error;
    if (auto error = placeNamed(*this, header, fields))
        return *error;
    if (auto error = placeCells(*this, fields, &header.names,
                                [&](const ChosenColumn& choice, std::size_t& into) {
                                    return placeChoice(choice, header, into);
                                }))
        return *error;
    return fields;
}

} // namespace ostrel
