// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadError.h"

#include "NumericValue.h"
#include "Utf8Text.h"

namespace ostrel {

std::string ReadError::message() const {
    const std::string where = "Line " + std::to_string(line);
    switch (kind) {
    case Kind::NoAicValue:
        if (field)
            return where + " holds no AIC value (\"" + Utf8Text::quotable(*field, kQuotedLength) +
                   "\"). Check the data.";
        return where + " holds no AIC value. Check the data.";
    case Kind::CommaInAic: {
        std::string text = where + " holds \"" +
                           Utf8Text::quotable(field.value_or(""), kQuotedLength) +
                           "\": write decimal numbers with a point and no thousands separator";
        const std::optional<std::string> meant = pointForm(field.value_or(""));
        if (meant && meant->size() <= kQuotedLength)
            text += " (" + *meant + ")";
        return text + ".";
    }
    case Kind::AicOutOfRange:
        return where + " holds an AIC value out of range. Check the data.";
    case Kind::LineTooLong:
        return where + " is longer than 1 MiB. Check the data.";
    case Kind::MissingLine:
        return where + " is missing: the file ends before the number of models. Check the data.";
    case Kind::ReadFailed:
        return where + " could not be read from the file.";
    case Kind::TooFewModels:
        return "The file holds fewer than 2 models. Check the data.";
    }
    return {};
}

} // namespace ostrel
