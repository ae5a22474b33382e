// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading/ReadError.h"

#include "messages/Messages.h"
#include "model/Criterion.h"
#include "reading/ModelSetReader.h"
#include "text/NumericValue.h"
#include "text/Utf8Text.h"

namespace ostrel {
namespace {

// A whole number below 2^53 with all its digits.
std::string wholeNumber(double value) {
    return std::to_string(static_cast<unsigned long long>(value));
}

} // namespace

std::string ReadError::message() const {
    const UserMessage::Fill where{"line", std::to_string(line)};
    const UserMessage::Fill quoted{"field", Utf8Text::quotable(field.value_or(""), kQuotedLength)};
    switch (kind) {
    case Kind::NoAicValue:
        if (field)
            return messages::kNoAicInField.text({where, quoted});
        return messages::kNoAicValue.text({where});
    case Kind::CommaInAic:
        if (const auto meant = pointForm(field.value_or(""));
            meant && meant->size() <= kQuotedLength)
            return messages::kCommaInAic.text({where, quoted, {"meant", *meant}});
        return messages::kUnclearCommaInAic.text({where, quoted});
    case Kind::AicOutOfRange:
        return messages::kAicOutOfRange.text({where});
    case Kind::LineTooLong:
        return messages::kLineTooLong.text({where});
    case Kind::MissingLine:
        return messages::kMissingLine.text({where});
    case Kind::ReadFailed:
        return messages::kReadFailed.text({where});
    case Kind::TooFewModels:
        return messages::kTooFewModels.text(
            {{"fewest", std::to_string(ModelSetReader::kFewestModels)}});
    case Kind::NoKValue:
        return messages::kNoKValue.text({where});
    case Kind::BadKValue:
        return messages::kBadKValue.text(
            {where, quoted, {"most", wholeNumber(Criterion::kLargestCount)}});
    case Kind::TooManyParameters: {
        const Penalty p = penalty.value_or(Penalty{});
        return messages::kTooManyParameters.text({where,
                                                  {"criterion", p.criterion},
                                                  {"beyond", std::to_string(p.beyondK)},
                                                  {"n", wholeNumber(p.sampleSize)},
                                                  {"k", wholeNumber(p.k)}});
    }
    case Kind::UnclosedQuote:
        return messages::kUnclosedQuote.text({where});
    case Kind::NoSuchColumn: {
        std::string names;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i == kListedColumns) {
                names += ", \u2026";
                break;
            }
            names += i == 0 ? "\"" : ", \"";
            names += Utf8Text::quotable(columns[i], kQuotedLength);
            names += '"';
        }
        return messages::kNoSuchColumn.text({{"column", field.value_or("")}, {"columns", names}});
    }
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
    case Kind::AmbiguousColumn: {
        std::string numbers;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            if (i == kListedColumns) {
                numbers += ", \u2026";
                break;
            }
            numbers += i == 0 ? "" : i + 1 == positions.size() ? " and " : ", ";
            numbers += std::to_string(positions[i]);
        }
        return messages::kAmbiguousColumn.text(
            {{"column", field.value_or("")}, {"columns", numbers}});
    }
    case Kind::SemicolonFields:
        return messages::kSemicolonFields.text({where, quoted});
    case Kind::PointWithDecimalComma:
        return messages::kPointWithDecimalComma.text({where, quoted});
    case Kind::DecimalCommaAmongCommas:
        return messages::kDecimalCommaAmongCommas.text();
    }
    return {};
}

} // namespace ostrel
