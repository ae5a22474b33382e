// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/FormulaTerms.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace ostrel {
namespace {

using Term = FormulaTerms::Term;
using Terms = std::vector<Term>;

// Deeper groups are refused, before they could use up the stack.
constexpr int kDeepestGroup = 100;

// Thrown by the parser at the first operator it does not expand.
using Refused = FormulaTerms::Refusal;

// The terms of `left` and `right` combined by the operator `written`, refused before they
// would pass the most a formula may expand to.
void checkSize(const Terms& left, const Terms& right, const char* written) {
    if (left.size() * right.size() + left.size() + right.size() > FormulaTerms::kMostTerms)
        throw Refused{written, true};
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string withoutBlanks(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text)
        if (!isBlank(c))
            kept += c;
    return kept;
}

// The characters that end a name outside parentheses and backquotes.
bool isOperator(char c) {
    return std::string_view("+*/:()^-|%").find(c) != std::string_view::npos;
}

void append(Terms& terms, Terms more) {
    std::move(more.begin(), more.end(), std::back_inserter(terms));
}

Term joined(Term left, const Term& right) {
    for (const std::string& variable : right)
        if (std::find(left.begin(), left.end(), variable) == left.end())
            left.push_back(variable);
    return left;
}

// R's ":": each term of `left` with each of `right`.
Terms interacted(const Terms& left, const Terms& right) {
    Terms terms;
    for (const Term& l : left)
        for (const Term& r : right)
            terms.push_back(joined(l, r));
    return terms;
}

// R lists a product's terms by their number of variables: a*b*c is a, b, c, a:b, a:c, b:c, a:b:c.
Terms mainEffectsFirst(Terms terms) {
    std::stable_sort(terms.begin(), terms.end(),
                     [](const Term& a, const Term& b) { return a.size() < b.size(); });
    return terms;
}

// R's "*": both sides and their interactions.
Terms crossed(Terms left, const Terms& right) {
    Terms both = interacted(left, right);
    append(left, right);
    append(left, std::move(both));
    return mainEffectsFirst(std::move(left));
}

// R's "/": the left side, and the right nested in all of the left's variables at once.
Terms nested(Terms left, const Terms& right) {
    Term all;
    for (const Term& term : left)
        all = joined(std::move(all), term);
    append(left, interacted({all}, right));
    return mainEffectsFirst(std::move(left));
}

// Reads a formula by R's precedence, lowest first: +, then * and /, then :, then a variable or
// a group in parentheses.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Terms formula() {
        Terms terms = sum();
        if (at_ < text_.size())
            throw Refused{writtenAt(at_)};
        return terms;
    }

private:
    // An empty operand holds nothing, as R's unary + and as a cell's stray "+" always have.
    Terms sum() {
        Terms terms;
        do {
            if (!operandEnds())
                append(terms, product());
        } while (take('+'));
        return terms;
    }

    Terms product() {
        Terms terms = interaction();
        while (true) {
            if (take('*')) {
                const Terms right = interaction();
                checkSize(terms, right, "*");
                terms = crossed(std::move(terms), right);
            } else if (take('/')) {
                const Terms right = interaction();
                checkSize(terms, right, "/");
                terms = nested(std::move(terms), right);
            } else {
                return terms;
            }
        }
    }

    Terms interaction() {
        Terms terms = operand();
        while (take(':')) {
            const Terms right = operand();
            checkSize(terms, right, ":");
            terms = interacted(terms, right);
        }
        return terms;
    }

    Terms operand() {
        if (take('(')) {
            if (++depth_ > kDeepestGroup)
                throw Refused{"("};
            Terms inner = sum();
            if (!take(')'))
                throw Refused{at_ == text_.size() ? "(" : writtenAt(at_)};
            --depth_;
            return inner;
        }
        const std::string_view name = variable();
        if (name.empty())
            throw Refused{missingOperand()};
        if (name == ".")
            throw Refused{"."};
        if (name == "1" || name == "0")
            return {Term{}};
        return {Term{std::string(name)}};
    }

    // A name, with its call's parentheses if it has them; backquotes hold any character.
    std::string_view variable() {
        const std::size_t start = at_;
        while (at_ < text_.size() && !isOperator(text_[at_]))
            skipQuotedOrOne();
        if (at_ > start && take('(')) {
            for (int depth = 1; depth > 0;) {
                if (at_ == text_.size())
                    throw Refused{"("};
                depth += text_[at_] == '(' ? 1 : text_[at_] == ')' ? -1 : 0;
                skipQuotedOrOne();
            }
        }
        return text_.substr(start, at_ - start);
    }

    void skipQuotedOrOne() {
        if (text_[at_] == '`')
            at_ = std::min(text_.find('`', at_ + 1), text_.size() - 1);
        ++at_;
    }

    bool operandEnds() const {
        return at_ == text_.size() || text_[at_] == '+' || text_[at_] == ')';
    }

    // Where an operand is missing, the operator before it: "a*" and "a*+b" misuse the "*".
    std::string missingOperand() const {
        return operandEnds() && at_ > 0 ? std::string(1, text_[at_ - 1]) : writtenAt(at_);
    }

    // The operator at `at`, "%in%" whole.
    std::string writtenAt(std::size_t at) const {
        const std::size_t end =
            text_[at] == '%' ? std::min(text_.find('%', at + 1), text_.size() - 1) : at;
        return std::string(text_.substr(at, end - at + 1));
    }

    bool take(char c) {
        if (at_ == text_.size() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

} // namespace

std::variant<std::vector<Term>, FormulaTerms::Refusal>
FormulaTerms::expand(std::string_view formula) {
    if (const std::size_t tilde = formula.rfind('~'); tilde != std::string_view::npos)
        formula.remove_prefix(tilde + 1);
    const std::string text = withoutBlanks(formula);
    try {
        Terms terms = Parser(text).formula();
        std::erase_if(terms, [](const Term& term) { return term.empty(); });
        return terms;
    } catch (const Refused& refused) {
        return refused;
    }
}

} // namespace ostrel
