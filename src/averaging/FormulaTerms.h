// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrel {

// The terms a formula's right-hand side stands for, with R's operators expanded as R's terms()
// expands them: "a*b" is a + b + a:b, "a/b" is a + a:b, ":" binds before "*" and "/", and
// parentheses group, so "(a+b)/c" is a + b + a:b:c. A name followed by parentheses is one
// variable, a call, whatever it holds ("I(x^2)", "poly(x,2)"), as is a name in backquotes; a dot
// within a name ("log.area") is part of it.
class FormulaTerms {
public:
    // A term: its variables in the order written, each once ("a:b:a" is a:b).
    using Term = std::vector<std::string>;

    // Most terms a formula may expand to: a product of ten variables, where one of sixty would
    // take more memory than there is.
    static constexpr std::size_t kMostTerms = 1024;

    // Why a formula was not expanded: the operator not expanded here, or misplaced, as written;
    // or the operator whose expansion would pass kMostTerms.
    struct Refusal {
        std::string written;
        bool tooManyTerms = false;

        bool operator==(const Refusal&) const = default;
    };

    // The terms of `formula`, or of a whole formula ("y ~ a*b") from its "~" on, blanks ignored, in
    // the order written, each product's ordered as R orders them, main effects first; "1" and "0",
    // the intercept, hold no variable, nor does an empty text. A term may come more than once.
    // Where the formula uses an operator not expanded here (^, -, |, %in%, a lone "."), or one
    // misplaced, or expands to more than kMostTerms terms, why.
    static std::variant<std::vector<Term>, Refusal> expand(std::string_view formula);
};

} // namespace ostrel
