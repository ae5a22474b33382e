// SPDX-License-Identifier: GPL-3.0-or-later
#include "averaging/ModelTerms.h"

#include "averaging/VariableImportance.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel {
namespace {

// The names of the terms of each model, in the order written.
std::vector<std::vector<std::string>> namesByModel(const ModelTerms& terms) {
    std::vector<std::vector<std::string>> models;
    for (std::size_t m = 0; m < terms.modelCount(); ++m) {
        models.emplace_back();
        for (const std::uint32_t term : terms.termsOf(m))
            models.back().push_back(terms.termName(term));
    }
    return models;
}

TEST(ModelTerms, ReadsTheRightHandSideOfAFormula) {
    struct Formula {
        const char* text;
        std::vector<std::string> terms;
    };
    const Formula cases[] = {
        {"age + sex + age:sex", {"age", "sex", "age:sex"}},
        {"  age+sex\t+ height ", {"age", "sex", "height"}},
        {"age : sex", {"age:sex"}},
        {"log(dose) + I(age^2)", {"log(dose)", "I(age^2)"}},
        {"1", {}},
        {"", {}},
        {"   ", {}},
        {"1 + age", {"age"}},
        {"0 + age", {"age"}},
        {"age + + sex +", {"age", "sex"}},
        {"age + sex + age", {"age", "sex"}},
        {"y ~ age + sex", {"age", "sex"}},
        {"~ 1", {}},
    };
    for (const Formula& c : cases) {
        ModelTerms terms;
        terms.addFormula(c.text);
        ASSERT_EQ(terms.modelCount(), 1u) << c.text;
        EXPECT_EQ(namesByModel(terms)[0], c.terms) << '"' << c.text << '"';
    }
}

// One term, however its parts are ordered or spaced, named as first written.
TEST(ModelTerms, KnowsAnInteractionWhateverTheOrderOfItsParts) {
    ModelTerms terms;
    for (const char* formula : {"sex:age + b:c:a", "age:sex", "age : sex + a:b:c", "c:a:b + age"})
        terms.addFormula(formula);
    EXPECT_EQ(terms.termCount(), 3u);
    EXPECT_EQ(namesByModel(terms),
              (std::vector<std::vector<std::string>>{
                  {"sex:age", "b:c:a"}, {"sex:age"}, {"sex:age", "b:c:a"}, {"b:c:a", "age"}}));
}

// R's terms() labels for each formula, in R's order where a product's terms are reordered.
TEST(ModelTerms, ExpandsRsFormulaOperators) {
    struct Formula {
        const char* text;
        std::vector<std::string> terms;
    };
    const Formula cases[] = {
        {"wt * am", {"wt", "am", "wt:am"}},
        {"a*b*c", {"a", "b", "c", "a:b", "a:c", "b:c", "a:b:c"}},
        {"a/b", {"a", "a:b"}},
        {"a/b/c", {"a", "a:b", "a:b:c"}},
        {"a*b/c", {"a", "b", "a:b", "a:b:c"}},
        {"x + a*b", {"x", "a", "b", "a:b"}},
        {"y ~ 1 + hp/wt", {"hp", "hp:wt"}},
        // ":" binds before "*".
        {"a:b*c", {"c", "a:b", "a:b:c"}},
        {"(a+b)*c", {"a", "b", "c", "a:c", "b:c"}},
        {"(a+b)/c", {"a", "b", "a:b:c"}},
        {"a/(b+c)", {"a", "a:b", "a:c"}},
        {"(a+b):(c+d)", {"a:c", "a:d", "b:c", "b:d"}},
        // A term written twice, in whatever order of its variables, counts once.
        {"a*b + a + b:a", {"a", "b", "a:b"}},
        {"a*a + a:b:a", {"a", "a:b"}},
        // Calls and names: one variable each, whatever they hold.
        {"I(x^2) + log.area", {"I(x^2)", "log.area"}},
        {"poly(x, 2) * am", {"poly(x,2)", "am", "poly(x,2):am"}},
        {"I(a*b) + log(y+1) + f(g(a-b), c)", {"I(a*b)", "log(y+1)", "f(g(a-b),c)"}},
        {"`log-area` + .x + a.b.", {"`log-area`", ".x", "a.b."}},
        {"((a))", {"a"}},
    };
    for (const Formula& c : cases) {
        ModelTerms terms;
        EXPECT_EQ(terms.addFormula(c.text), std::nullopt) << c.text;
        ASSERT_EQ(terms.modelCount(), 1u) << c.text;
        EXPECT_EQ(namesByModel(terms)[0], c.terms) << '"' << c.text << '"';
    }
}

// A formula with an operator not expanded, or one misplaced, or one that would expand to more
// terms than memory holds, is refused naming the operator, and adds no model.
TEST(ModelTerms, RefusesOperatorsItDoesNotExpand) {
    struct Formula {
        std::string text;
        const char* refused;
        bool tooManyTerms = false;
    };
    // A product of n variables has 2^n - 1 terms: ten give 1023, eleven 2047.
    const auto product = [](int variables) {
        std::string text = "v0";
        for (int i = 1; i < variables; ++i)
            text += "*v" + std::to_string(i);
        return text;
    };
    const Formula cases[] = {
        {"x^2", "^"},
        {"(a + b + c)^2", "^"},
        {"(a^2)", "^"},
        {"y ~ x - 1", "-"},
        {"-1 + x", "-"},
        {"x + (1 | g)", "|"},
        {"y ~ .", "."},
        {"a + . + b", "."},
        {"a %in% b", "%in%"},
        {"a*", "*"},
        {"a/ + b", "/"},
        {":b", ":"},
        {"(a + b", "("},
        {"a + b)", ")"},
        {"I(x", "("},
        // Groups this deep would use up the stack.
        {std::string(100'000, '(') + "a" + std::string(100'000, ')'), "("},
        {product(11), "*", true},
        {product(60), "*", true},
        {"(" + product(6) + "):(" + product(6) + ")", ":", true},
        {"(" + product(6) + ")/(" + product(6) + ")", "/", true},
    };
    for (const Formula& c : cases) {
        ModelTerms terms;
        terms.addFormula("a");
        EXPECT_EQ(terms.addFormula(c.text), (FormulaTerms::Refusal{c.refused, c.tooManyTerms}))
            << c.text.substr(0, 20);
        EXPECT_EQ(terms.modelCount(), 1u) << c.text.substr(0, 20);
        EXPECT_EQ(terms.termCount(), 1u) << c.text.substr(0, 20);
    }
    // The largest product taken.
    ModelTerms terms;
    EXPECT_EQ(terms.addFormula(product(10)), std::nullopt);
    EXPECT_EQ(terms.termCount(), 1023u);
}

TEST(ModelTerms, FromEstimatesHoldsTheParametersEachModelHas) {
    const double na = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> age{0.5, na, 0.2, 0.1};
    const std::vector<double> sex{na, na, 1.5, -0.3};
    const std::vector<ParameterColumns> parameters{{"age", "", "", age, {}},
                                                   {"sex", "", "", sex, {}}};
    const ModelTerms terms = ModelTerms::fromEstimates(parameters);
    EXPECT_EQ(namesByModel(terms),
              (std::vector<std::vector<std::string>>{{"age"}, {}, {"age", "sex"}, {"age", "sex"}}));
    const std::vector<double> shorter{0.5, 0.1};
    EXPECT_THROW(ModelTerms::fromEstimates(std::vector<ParameterColumns>{
                     {"age", "", "", age, {}}, {"sex", "", "", shorter, {}}}),
                 std::invalid_argument);
}

// Five models of two variables and their interaction, weights in eighths so every sum is exact.
TEST(VariableImportance, RanksTermsBySumOfWeights) {
    ModelTerms terms;
    for (const char* formula : {"age + sex + age:sex", "age + sex", "age", "sex", "1"})
        terms.addFormula(formula);
    const std::vector<double> weights{0.125, 0.25, 0.375, 0.125, 0.125};
    const VariableImportance importance(weights, terms);
    EXPECT_EQ(importance.rows(), (std::vector<ImportanceRow>{
                                     {"age", 3, 0.75}, {"sex", 3, 0.5}, {"age:sex", 1, 0.125}}));
    EXPECT_TRUE(importance.countsDiffer());
    EXPECT_EQ(importance.fewestModels(), 1u);
    EXPECT_EQ(importance.mostModels(), 3u);
}

// Equal sums keep the order the terms were first met; a term in every model has exactly 1, even
// when the weights add up to less than 1; equal counts are no warning.
TEST(VariableImportance, KeepsTiesInOrderAndGivesOneToATermInEveryModel) {
    ModelTerms terms;
    for (const char* formula : {"x + c", "x + a", "x + b"})
        terms.addFormula(formula);
    const std::vector<double> weights{0.1, 0.7, 0.1};
    const VariableImportance importance(weights, terms);
    ASSERT_EQ(importance.rows().size(), 4u);
    EXPECT_EQ(importance.rows()[0], (ImportanceRow{"x", 3, 1.0}));
    EXPECT_EQ(importance.rows()[1].term, "a");
    EXPECT_EQ(importance.rows()[2].term, "c");
    EXPECT_EQ(importance.rows()[3].term, "b");
    EXPECT_EQ(importance.rows()[2].sumOfWeights, importance.rows()[3].sumOfWeights);
    EXPECT_TRUE(importance.countsDiffer());

    ModelTerms balanced;
    for (const char* formula : {"a", "b", "a + b", "1"})
        balanced.addFormula(formula);
    EXPECT_FALSE(
        VariableImportance(std::vector<double>{0.4, 0.3, 0.2, 0.1}, balanced).countsDiffer());
    EXPECT_THROW(VariableImportance(std::vector<double>{0.5, 0.5}, balanced),
                 std::invalid_argument);
}

// A million weights of 1e-6, no binary fraction: a term in every other model has exactly half the
// weight, where plain sums in order drift apart by many roundings.
TEST(VariableImportance, SumsAMillionWeightsExactly) {
    constexpr std::size_t kModels = 1'000'000;
    constexpr double kWeight = 1e-6;
    ModelTerms terms;
    double plainHeld = 0.0;
    double plainAll = 0.0;
    for (std::size_t i = 0; i < kModels; ++i) {
        terms.addFormula(i % 2 == 0 ? "a" : "a + b");
        plainAll += kWeight;
        if (i % 2 == 1)
            plainHeld += kWeight;
    }
    ASSERT_NE(plainHeld / plainAll, 0.5) << "plain sums would do";
    const VariableImportance importance(std::vector<double>(kModels, kWeight), terms);
    EXPECT_EQ(importance.rows(),
              (std::vector<ImportanceRow>{{"a", kModels, 1.0}, {"b", kModels / 2, 0.5}}));
}

} // namespace
} // namespace ostrel
