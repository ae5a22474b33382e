// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadError.h"

namespace ostrel {

std::string ReadError::message() const {
    const std::string where = "Line " + std::to_string(line);
    switch (kind) {
    case Kind::NoAicValue:
        return where + " holds no AIC value. Check the data.";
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
