// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/AveragingRefusal.h"

#include "averaging/FormulaTerms.h"
#include "messages/Messages.h"

#include <array>
#include <charconv>

namespace ostrel {
namespace {

// Writes the value in the fewest digits that read back as the same double, such as "-0.1" and not
// a long rounded tail. Thirty-two characters hold the longest such form.
std::string shortest(double value) {
    std::array<char, 32> digits{};
    char* const start = digits.data();
    return std::string(start, std::to_chars(start, start + digits.size(), value).ptr);
}

} // namespace

std::string AveragingRefusal::message() const {
    // Every kind that names a line fills "line" from this. For HalfEmptyPair, `column` is the
    // filled one.
    const UserMessage::Fill where{"line", std::to_string(line)};
    const UserMessage::Fill shown{"column", column};
    switch (kind) {
    case Kind::HalfEmptyPair:
        return messages::kHalfEmptyPair.text({where, {"filled", column}, {"empty", emptyColumn}});
    case Kind::EstimateNotFinite:
        return messages::kEstimateNotFinite.text({where, shown});
    case Kind::StandardErrorNotFinite:
        return messages::kStandardErrorNotFinite.text({where, shown});
    case Kind::NegativeStandardError:
        return messages::kNegativeStandardError.text({where, shown, {"value", shortest(value)}});
    // HeldByNoModel and HeldByNoWeight concern a whole column, so their messages take no line.
    case Kind::HeldByNoModel:
        return messages::kHeldByNoModel.text({shown});
    case Kind::HeldByNoWeight:
        return messages::kHeldByNoWeight.text({shown});
    case Kind::OperatorNotExpanded:
        return messages::kOperatorNotExpanded.text({where, shown, {"operator", written}});
    case Kind::TooManyTerms:
        return messages::kTooManyTerms.text({where,
                                             shown,
                                             {"operator", written},
                                             {"most", std::to_string(FormulaTerms::kMostTerms)}});
    }
    // Reached only when `kind` holds a value outside its enumerators, and then the text is empty.
    return {};
}

bool AveragingRefusal::comesBefore(const AveragingRefusal& other) const {
    return line != 0 && (other.line == 0 || line < other.line);
}

} // namespace ostrel
