// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Criterion.h"
#include "reading/FieldLayout.h"
#include "reading/ReadError.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrel {

// A column as the user names it: by its number counted from 1, or by its name in the header.
struct ColumnChoice {
    std::size_t number = 0; // 0 when named
    std::string name;

    // The column as messages show it: its name quoted, or its number.
    std::string shown() const;

    bool operator==(const ColumnChoice&) const = default;
};

// A column the options choose, with the words that name its role in messages: "the names
// (--name-column)", "the estimate of --average b_age=se_age".
struct ChosenColumn {
    ColumnChoice column;
    std::string role;

    bool operator==(const ChosenColumn&) const = default;
};

// How to read a file's columns: whether its first line is a header, which columns hold the
// name, the AIC value and K, and the criterion, which decides whether K is read and which K it
// accepts. Without a header, unchosen columns are the first, second and third. With one, an
// unchosen column is the one the header names for it (HeaderNames), a first column without a
// name (R's row names, pandas' index) holds the names unless another is named so, and a column
// is taken by its place only where its name gives it no other role.
struct ColumnLayout {
    bool header = false;
    std::optional<ColumnChoice> nameColumn;
    std::optional<ColumnChoice> aicColumn;
    std::optional<ColumnChoice> kColumn;
    // The column of each model's log-likelihood, read in place of the AIC value.
    std::optional<ColumnChoice> logLikelihoodColumn;
    // The column of each model's number of observations n, which must be the same for all.
    std::optional<ColumnChoice> nColumn;
    Criterion criterion;
    // Columns read into a ModelCells beside the name and the value: numbers, and one of text.
    std::vector<ChosenColumn> numberColumns;
    std::optional<ChosenColumn> textColumn;
    // The separator chosen; without one, a header line's own separator (a tab, else the more
    // frequent of semicolons and commas), and without a header the window's tab or comma.
    std::optional<FieldLayout::Separator> separator;
    // Whether numbers are written with a decimal comma; without a choice, they are when fields
    // are parted by semicolons, as R's read.csv2 pairs them.
    std::optional<bool> decimalComma;

    // K is read for a criterion worked out from it, to work out the AIC from ln L, and where a
    // column of it is chosen.
    bool readsK() const { return criterion.isComputed() || logLikelihoodColumn || kColumn; }
    bool readsCells() const { return !numberColumns.empty() || textColumn || nColumn; }

    // Every column chosen, with its role: the name's, the values', K's, n's, then the cells'.
    // One column chosen for two roles is refused, by the command's options where they say so
    // and by fromHeader where only the header does, as when a name and a number are one column.
    std::vector<ChosenColumn> chosenColumns() const;

    // The fields of a file without a header.
    FieldLayout withoutHeader() const;
    // The fields of a file with the header line `line`; a column named that the header lacks,
    // a number beyond its columns, a role that no column or more than one can be found for, a
    // column chosen for two roles, or a decimal comma in fields parted by commas, is refused as
    // a usage error.
    std::variant<FieldLayout, ReadError> fromHeader(std::string_view line) const;

    // The column chosen for the AIC value, or for ln L in its place.
    const std::optional<ColumnChoice>& valueColumn() const {
        return logLikelihoodColumn ? logLikelihoodColumn : aicColumn;
    }

private:
    // What the fields of both kinds of file share: the number form and the values' name.
    void setShared(FieldLayout& fields) const;
};

} // namespace ostrel
