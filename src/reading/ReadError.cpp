// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadError.h"

#include "Messages.h"
#include "ModelCount.h"
#include "NumericValue.h"
#include "Utf8Text.h"

namespace ostrel {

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
        return messages::kTooFewModels.text({{"fewest", std::to_string(ModelCount::kFewest)}});
    }
    return {};
}

} // namespace ostrel
