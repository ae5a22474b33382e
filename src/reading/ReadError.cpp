// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/ReadError.h"

#include "messages/Messages.h"
#include "model/Criterion.h"
#include "reading/ColumnLayout.h"
#include "reading/ModelSetReader.h"
#include "text/NumericValue.h"
#include "text/Utf8Text.h"

#include <string_view>

namespace ostrel {
namespace {

// A whole number below 2^53 with all its digits.
std::string wholeNumber(double value) {
    // Casting to an integer first prints 5 as "5"; std::to_string of the double itself would give
    // "5.000000". Any fraction is dropped by the cast.
    return std::to_string(static_cast<unsigned long long>(value));
}

// `count` items as a message lists them, at most kListedColumns, each shown by `shown(i)` and
// parted by commas, the last by `lastJoin`: "2, 3 and 5".
template <typename Shown>
std::string listed(std::size_t count, Shown shown, std::string_view lastJoin) {
    // Example with lastJoin " and ": i=0 adds "2", i=1 adds ", 3", i=2 adds " and 5", giving "2, 3
    // and 5". A count of 0 gives "".
    std::string list;
    for (std::size_t i = 0; i < count; ++i) {
        // Past kListedColumns items the list ends in ", …" instead. With 25 items, the first 20
        // are shown and the 20th is still parted by ", ", since it is not the last item.
        if (i == ReadError::kListedColumns) {
            list += ", \u2026";
            break;
        }
        list += i == 0 ? "" : i + 1 == count ? lastJoin : ", ";
        list += shown(i);
    }
    return list;
}

// A header's names, each quoted.
std::string quotedNames(const std::vector<std::string>& names) {
    // Names take ", " as their last join too, so a header list reads as a plain comma list without
    // "and".
    return listed(
        names.size(),
        [&](std::size_t i) {
            std::string quoted(1, '"');
            // append returns the string itself, so the closing quote chains onto it. Each name
            // goes through Utf8Text::quotable with kQuotedLength.
            quoted.append(Utf8Text::quotable(names[i], ReadError::kQuotedLength)).push_back('"');
            return quoted;
        },
        ", ");
}

// Column numbers: "2, 3 and 5".
std::string numberList(const std::vector<std::size_t>& numbers) {
    return listed(
        numbers.size(), [&](std::size_t i) { return std::to_string(numbers[i]); }, " and ");
}

// The option that chooses the column of a role, with its value.
std::string optionFor(HeaderNames::Role role) {
    // Criterion gets --label NAME rather than a column option. The default case covers Aic and any
    // role not named here.
    switch (role) {
    case HeaderNames::Role::Name:
        return "--name-column C";
    case HeaderNames::Role::K:
        return "--k-column C";
    case HeaderNames::Role::LogLikelihood:
        return "--loglik-column C";
    case HeaderNames::Role::N:
        return "--n-column C";
    case HeaderNames::Role::Criterion:
        return "--label NAME";
    default:
        return "--aic-column C";
    }
}

// Why no column of the header could be found for `role`.
std::string noColumnFor(const ReadError& error, HeaderNames::Role role) {
    using Role = HeaderNames::Role;
    // Both fills are built once and shared by every case below.
    const UserMessage::Fill columns{"columns", quotedNames(error.columns)};
    const UserMessage::Fill names{"names", HeaderNames::namesFor(role)};
    switch (role) {
    case Role::Name:
        return messages::kNoColumnForNames.text({names, columns});
    case Role::K:
        return messages::kNoColumnForK.text({names, columns});
    case Role::N:
        return messages::kNoColumnForN.text({names, columns});
    default:
        // This takes in Aic, LogLikelihood, Criterion and any other role. When the values carry a
        // label other than a default Criterion's name, the message shows that label through
        // ColumnChoice. Otherwise it lists every header name accepted for AIC, criterion and
        // log-likelihood columns.
        if (error.values != Criterion().name())
            return messages::kNoColumnForLabel.text(
                {{"values", ColumnChoice{0, error.values}.shown()}, columns});
        return messages::kNoColumnForValues.text(
            {{"aic", HeaderNames::namesFor(Role::Aic)},
             {"criteria", HeaderNames::namesFor(Role::Criterion)},
             {"loglik", HeaderNames::namesFor(Role::LogLikelihood)},
             columns});
    }
}

} // namespace

std::string ReadError::message() const {
    // The three fills are built up front for all kinds. An absent field is quoted as an empty
    // string.
    const UserMessage::Fill where{"line", std::to_string(line)};
    const UserMessage::Fill quoted{"field", Utf8Text::quotable(field.value_or(""), kQuotedLength)};
    const UserMessage::Fill valuesName{"values", values};
    switch (kind) {
    case Kind::NoAicValue:
        // With a field, the message quotes what the line held. Without one, the line had no AIC
        // field at all.
        if (field)
            return messages::kNoAicInField.text({where, quoted, valuesName});
        return messages::kNoAicValue.text({where, valuesName});
    case Kind::CommaInAic:
        // pointForm rewrites the field with a decimal point: "1.204,5" becomes "1204.5", which is
        // offered as the meaning. "1,204" gets no such offer: a lone comma before three digits
        // could part thousands or decimals, so the unclear message is used. A rewrite longer than
        // kQuotedLength is also not offered.
        if (const auto meant = pointForm(field.value_or(""));
            meant && meant->size() <= kQuotedLength)
            return messages::kCommaInAic.text({where, quoted, {"meant", *meant}});
        return messages::kUnclearCommaInAic.text({where, quoted});
    case Kind::AicOutOfRange:
        return messages::kAicOutOfRange.text({where, valuesName});
    case Kind::LineTooLong:
        return messages::kLineTooLong.text({where});
    case Kind::MissingLine:
        return messages::kMissingLine.text({where});
    case Kind::ReadFailed:
        return messages::kReadFailed.text({where});
    case Kind::TooFewModels:
        // This message carries no line, only the lower bound on the count of models.
        return messages::kTooFewModels.text(
            {{"fewest", std::to_string(ModelSetReader::kFewestModels)}});
    case Kind::NoKValue:
        return messages::kNoKValue.text({where});
    case Kind::BadKValue:
        return messages::kBadKValue.text(
            {where, quoted, {"most", wholeNumber(Criterion::kLargestCount)}});
    case Kind::TooManyParameters: {
        // A missing penalty falls back to an empty criterion and zero figures, so the optional is
        // never read while empty.
        const Penalty p = penalty.value_or(Penalty{});
        return messages::kTooManyParameters.text({where,
                                                  {"criterion", p.criterion},
                                                  {"beyond", std::to_string(p.beyondK)},
                                                  {"n", wholeNumber(p.sampleSize)},
                                                  {"k", wholeNumber(p.k)}});
    }
    case Kind::UnclosedQuote:
        return messages::kUnclosedQuote.text({where});
    case Kind::NoSuchColumn:
        return messages::kNoSuchColumn.text(
            {{"column", field.value_or("")}, {"columns", quotedNames(columns)}});
    case Kind::NoColumnForRole:
        // A role left unset is treated as Aic, here and in ColumnsShareRole.
        return noColumnFor(*this, role.value_or(HeaderNames::Role::Aic));
    case Kind::ColumnsShareRole: {
        const HeaderNames::Role shared = role.value_or(HeaderNames::Role::Aic);
        return messages::kColumnsShareRole.text({{"positions", numberList(positions)},
                                                 {"names", HeaderNames::namesFor(shared)},
                                                 {"option", optionFor(shared)}});
    }
    case Kind::RepeatedName:
        return messages::kRepeatedName.text(
            {where, quoted, {"first", std::to_string(positions.empty() ? 0 : positions.front())}});
    case Kind::NoCell:
        return messages::kNoCell.text({where, {"column", column}});
    case Kind::NotANumber:
        return messages::kNotANumber.text({where, quoted, {"column", column}});
    case Kind::NoLogLikelihood:
        if (field)
            return messages::kNoLogLikelihoodInField.text({where, quoted});
        return messages::kNoLogLikelihood.text({where});
    case Kind::NoNValue:
        return messages::kNoNValue.text({where});
    case Kind::BadNValue:
        return messages::kBadNValue.text(
            {where, quoted, {"most", wholeNumber(Criterion::kLargestCount)}});
    case Kind::UnequalSampleSizes: {
        const SampleSizes sizes = sampleSizes.value_or(SampleSizes{});
        return messages::kUnequalSampleSizes.text({{"first", std::to_string(sizes.firstLine)},
                                                   where,
                                                   {"firstN", wholeNumber(sizes.first)},
                                                   {"n", wholeNumber(sizes.n)}});
    }
    case Kind::ColumnChosenTwice:
        // chosenFor may hold fewer than two roles; each missing one fills as an empty string.
        return messages::kColumnChosenTwice.text(
            {{"column", column},
             {"first", chosenFor.empty() ? "" : chosenFor.front()},
             {"second", chosenFor.size() < 2 ? "" : chosenFor[1]}});
    case Kind::AmbiguousColumn:
        return messages::kAmbiguousColumn.text(
            {{"column", field.value_or("")}, {"columns", numberList(positions)}});
    case Kind::SemicolonFields:
        return messages::kSemicolonFields.text({where, quoted});
    case Kind::PointWithDecimalComma:
        return messages::kPointWithDecimalComma.text({where, quoted});
    case Kind::DecimalCommaAmongCommas:
        // This kind is a usage error with no line, so the message takes no fills.
        return messages::kDecimalCommaAmongCommas.text();
    }
    // Every enumerator returns above, so this is reached only for a kind outside the enumeration.
    return {};
}

} // namespace ostrel
