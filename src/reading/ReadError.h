// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reading/HeaderNames.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// Why a model-set file was refused, and at which line (counted from 1).
struct ReadError {
    enum class Kind {
        NoAicValue,    // the line has no AIC field, or the field holds anything but one number
        CommaInAic,    // a decimal comma or a thousands separator in a tab-separated AIC field
        AicOutOfRange, // the number lies beyond what differences can be taken of
        LineTooLong,
        MissingLine, // the file ends before the count of models
        ReadFailed,  // an input/output error
        TooFewModels,
        NoKValue,          // the line has no K field
        BadKValue,         // K is not a whole number from 0 to Criterion::kLargestCount
        TooManyParameters, // the criterion's small-sample correction needs more observations
        UnclosedQuote,     // a quoted field runs past the end of the line
        NoSuchColumn,      // a column the header lacks: a usage error
        NoCell,            // the line ends before a column of a ModelCells
        NotANumber,        // a cell of a number column holds neither a number nor "NA"
        SemicolonFields,   // the name field holds a semicolon and a number: fields parted by ';'
        PointWithDecimalComma,   // a decimal point in a number read with a decimal comma
        DecimalCommaAmongCommas, // a decimal comma in fields parted by commas: a usage error
        NoLogLikelihood,         // as NoAicValue, for a log-likelihood read in the AIC's place
        NoNValue,                // the line has no field of its number of observations
        BadNValue,               // n is not a whole number from 1 to Criterion::kLargestCount
        UnequalSampleSizes,      // the models were fitted to different numbers of observations
        AmbiguousColumn,   // a name the header gives more than one column chosen: a usage error
        NoColumnForRole,   // no column of the header can be found for a role: a usage error
        ColumnsShareRole,  // more than one column of the header is named for a role: a usage error
        RepeatedName,      // two models of the same name, which no ranking can tell apart
        ColumnChosenTwice, // one header column chosen by the options for two roles: a usage error
    };

    // A criterion that cannot take a model's K, and the figures that tell why.
    struct Penalty {
        std::string criterion;
        double sampleSize = 0.0;
        double k = 0.0;
        int beyondK = 1; // observations needed beyond K, less one

        bool operator==(const Penalty&) const = default;
    };

    Kind kind;
    std::size_t line = 0;
    // The field refused as the line holds it (the AIC or K field), when the line has one; for
    // NoSuchColumn, the column as shown; for SemicolonFields, the line.
    std::optional<std::string> field{};
    std::optional<Penalty> penalty{};
    std::vector<std::string> columns{}; // the header's names, for NoSuchColumn and the roles
    // The column as shown: for NoCell and NotANumber, and for a refused field of the values, K
    // or n, the column it was read from, as "2" or "2 (\"AIC\")".
    std::string column{};
    // The role of the column refused, or that none or several columns were found for.
    std::optional<HeaderNames::Role> role{};
    // What the values are called in messages: the AIC, or the criterion they are ranked as.
    std::string values = "AIC";
    // Set for a refused line 1 that reads as column names: no field of it reads as a number,
    // and line 2 would be read.
    bool namesColumns = false;
    // For UnequalSampleSizes: the line that gave the first n, that n, and this line's.
    struct SampleSizes {
        std::size_t firstLine = 0;
        double first = 0.0;
        double n = 0.0;

        bool operator==(const SampleSizes&) const = default;
    };
    std::optional<SampleSizes> sampleSizes{};
    // For AmbiguousColumn and ColumnsShareRole: the numbers, counted from 1, of the columns the
    // name heads; for RepeatedName, the line that gave the name first.
    std::vector<std::size_t> positions{};
    // For ColumnChosenTwice: the two roles the column is chosen for, as ChosenColumn words them.
    std::vector<std::string> chosenFor{};

    // Longest stretch of a field quoted in a message, in characters, and most header names
    // listed in one.
    static constexpr std::size_t kQuotedLength = 40;
    static constexpr std::size_t kListedColumns = 20;

    // A sentence for the user, naming the line where there is one and quoting the field.
    std::string message() const;
    // Whether the fault lies in the command's options rather than in the data.
    bool isUsageError() const {
        return kind == Kind::NoSuchColumn || kind == Kind::DecimalCommaAmongCommas ||
               kind == Kind::AmbiguousColumn || kind == Kind::NoColumnForRole ||
               kind == Kind::ColumnsShareRole || kind == Kind::ColumnChosenTwice;
    }

    bool operator==(const ReadError&) const = default;
};

} // namespace ostrel
