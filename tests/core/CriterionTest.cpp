// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Criterion.h"

#include "CaseName.h"
#include "ModelSetFixture.h"
#include "UnitsInLastPlace.h"
#include "model/Ranking.h"
#include "model/Statistics.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel {
namespace {

using Kind = Criterion::Kind;
using test::ulpsFrom;

// One model of a parameterized set: its AIC and K as the set receives them, and the expected
// criterion and difference as decimal strings. The strings carry more digits than any double and
// are compared through ulpsFrom.
struct ModelCase {
    double aic;
    double k;
    const char* value; // the criterion's exact value, to 30 significant digits
    const char* delta; // its exact difference from the smallest value of the set
};

// A whole set checked in one parameterized run. test::byLabel is the suite's name generator for
// the case. The models are added in order, so index i in the test is models[i].
struct SetCase {
    const char* label;
    Criterion criterion;
    std::vector<ModelCase> models;
    // How far from the nearest double the figures may lie, in units in its last place: none
    // but BIC's, whose ln n the library rounds.
    double valueUlps;
    // The difference is checked against its own exact value, not as the difference of two rounded
    // criteria. In the huge-n case every value rounds to 1234.5, yet the differences must come
    // within one unit of 5.3e-15 and 2.5e-14.
    double deltaUlps;
};

// Names the models M1, M2, ... from the count before each add, so names follow the order of the
// cases.
ModelSet withK(const std::vector<ModelCase>& models) {
    ModelSet set;
    for (const ModelCase& model : models)
        set.add("M" + std::to_string(set.count() + 1), model.aic, model.k);
    return set;
}

class CriterionFormulaTest : public testing::TestWithParam<SetCase> {};

// For each model the AIC and K must come back unchanged, and the value and difference must fall
// within the case's tolerances. The weight must equal exp(-delta/2) over the weight sum bit for
// bit, so that expression and its order are fixed.
TEST_P(CriterionFormulaTest, ValuesAndDifferencesMatchTheExactFormula) {
    const SetCase& c = GetParam();
    const ModelSet set = withK(c.models);
    const Statistics statistics = test::computed(set, c.criterion);
    for (std::size_t i = 0; i < c.models.size(); ++i) {
        const ModelCase& m = c.models[i];
        const ModelEntry entry = statistics.model(set, i);
        EXPECT_EQ(entry.aic, m.aic);
        EXPECT_EQ(entry.k, m.k);
        EXPECT_LE(ulpsFrom(entry.criterion, m.value), c.valueUlps)
            << "model " << i + 1 << ": " << entry.criterion << " for " << m.value;
        EXPECT_LE(ulpsFrom(entry.delta, m.delta), c.deltaUlps)
            << "model " << i + 1 << ": " << entry.delta << " for " << m.delta;
        // signbit rejects -0.0 as well as negative differences, so the best model's difference
        // must be +0.
        EXPECT_FALSE(std::signbit(entry.delta));
        EXPECT_EQ(entry.weight, std::exp(-entry.delta / 2.0) / statistics.weightSum());
    }
}

// Expected values from tools/criterion-expected-values.py: the formulas in exact fractions of
// the doubles read (c-hat too), ln n to 60 digits, written to 30 significant digits.
INSTANTIATE_TEST_SUITE_P(
    Sets, CriterionFormulaTest,
    testing::Values(
        SetCase{
            "aicc",
            Criterion(Kind::Aicc, 30.0),
            {{100.5, 2, "100.944444444444444444444444444", "0"},
             {102.25, 4, "103.85", "2.90555555555555555555555555556"},
             {99.0, 6, "102.652173913043478260869565217", "1.70772946859903381642512077295"},
             {101.125, 3, "102.048076923076923076923076923", "1.10363247863247863247863247863"}},
            0,
            1},
        // n - K - 1 = 1: the largest penalty there is, 2K(K+1).
        SetCase{"aicc one observation to spare",
                Criterion(Kind::Aicc, 10.0),
                {{50, 8, "194", "133.5"}, {60, 1, "60.5", "0"}},
                0,
                0},
        // The penalties vanish beside the AIC's last place, but not from the differences.
        SetCase{
            "aicc huge n tends to aic",
            Criterion(Kind::Aicc, 4503599627370496.0),
            {{1234.5, 3, "1234.50000000000000532907051820", "5.32907051820075612719886333291e-15"},
             {1234.5, 7, "1234.50000000000002486899575160", "2.48689957516035506817000417420e-14"},
             {1234.5, 0, "1234.5", "0"}},
            0,
            1},
        SetCase{"aicc large aic",
                Criterion(Kind::Aicc, 20.0),
                {{123456789.125, 2, "123456789.830882352941176470588", "0"},
                 {123456789.0, 3, "123456790.5", "0.669117647058823529411764705882"}},
                0,
                1},
        // 104 + 4/8 and 100.5 + 24/6: an exact tie.
        SetCase{"aicc exact tie",
                Criterion(Kind::Aicc, 10.0),
                {{104, 1, "104.5", "0"}, {100.5, 3, "104.5", "0"}, {104, 1, "104.5", "0"}},
                0,
                0},
        SetCase{"bic",
                Criterion(Kind::Bic, 50.0),
                {{210.3, 3, "216.036069016284449544540024525", "2.12404601085630348592127373742"},
                 {205.8, 5, "215.360115027140741661777526101", "1.44809202171259560315877531325"},
                 {212.0, 1, "213.912023005428146058618750788", "0"}},
                1,
                4},
        SetCase{"bic one observation",
                Criterion(Kind::Bic, 1.0),
                {{12.5, 2, "8.5", "6.5"}, {10.0, 4, "2", "0"}},
                0,
                0},
        SetCase{"qaic c-hat above 1",
                Criterion(Kind::Qaic, std::nullopt, 1.7),
                {{300.2, 4, "181.882352941176468390838857835", "0.588235294117653866142559293348"},
                 {296.4, 6, "181.294117647058814524696298542", "0"},
                 {310, 2, "186.000000000000004702121045471", "4.70588235294119017742474692927"}},
                0,
                1},
        SetCase{"qaicc c-hat above 1",
                Criterion(Kind::Qaicc, 40.0, 2.35),
                {{300.2, 4, "136.105131414267825256329295665", "0"},
                 {296.4, 6, "138.521276595744666601610142973", "2.41614518147684134528084730773"},
                 {310, 2, "136.879432624113470255936083991", "0.774301209845644999606788326093"}},
                0,
                1},
        // With c-hat > 1, n - K' - 1 = 1 is n - K - 2 = 1.
        SetCase{"qaicc one observation to spare",
                Criterion(Kind::Qaicc, 10.0, 1.5),
                {{80, 7, "204", "145.619047619047619047619047619"},
                 {81, 1, "58.3809523809523809523809523810", "0"}},
                0,
                1}),
    test::byLabel);

// With c-hat = 1, c-hat is not estimated: QAIC is the AIC and QAICc the AICc, bit for bit.
TEST(Criterion, CHatOfOneLeavesAicAndAicc) {
    const Criterion aic;
    const Criterion aicc(Kind::Aicc, 25.0);
    const Criterion qaic(Kind::Qaic, std::nullopt, 1.0);
    const Criterion qaicc(Kind::Qaicc, 25.0, 1.0);
    // The values include a negative AIC, a large one and 1e-300, and K includes 0. EXPECT_EQ
    // demands identical doubles, so with c-hat 1 nothing may perturb the result.
    for (const double value : {0.1, -7.3, 204.0, 123456789.123, 1e-300}) {
        for (const double k : {0.0, 1.0, 5.0, 22.0}) {
            EXPECT_EQ(qaic.value(value, k), aic.value(value, k)) << value << " " << k;
            EXPECT_EQ(qaicc.value(value, k), aicc.value(value, k)) << value << " " << k;
        }
    }
    // With c-hat of 1, K' is K. At n = 25, K = 23 leaves 25 - 23 - 1 = 1 and is accepted, while K
    // = 24 leaves 0 and is not, exactly as for AICc.
    EXPECT_EQ(qaicc.observationsBeyondK(), 1);
    EXPECT_TRUE(qaicc.acceptsParameters(23.0));
    EXPECT_FALSE(qaicc.acceptsParameters(24.0));
}

// The small-sample correction needs n - K' - 1 > 0: 1 is accepted, 0 and -1 are not.
TEST(Criterion, SmallSampleCorrectionNeedsMoreObservationsThanKPlusOne) {
    struct Case {
        Criterion criterion;
        double k;
        bool accepted;
    };
    // Worked: AICc at n = 10 leaves 1 for K = 8, 0 for K = 9 and -1 for K = 10. QAICc with c-hat 2
    // counts K' = K + 1, so the same steps fall at K = 7, 8 and 9. BIC and QAIC take K = 50 beyond
    // n.
    const Case cases[] = {
        {Criterion(Kind::Aicc, 10.0), 8, true},
        {Criterion(Kind::Aicc, 10.0), 9, false},
        {Criterion(Kind::Aicc, 10.0), 10, false},
        {Criterion(Kind::Qaicc, 10.0, 2.0), 7, true},
        {Criterion(Kind::Qaicc, 10.0, 2.0), 8, false},
        {Criterion(Kind::Qaicc, 10.0, 2.0), 9, false},
        {Criterion(Kind::Bic, 3.0), 50, true},
        {Criterion(Kind::Qaic, std::nullopt, 3.0), 50, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.criterion.acceptsParameters(c.k), c.accepted)
            << c.criterion.name() << " K = " << c.k;
    // One model with 10 - 9 - 1 = 0 makes computing the whole set throw invalid_argument, though
    // model a alone would be accepted.
    ModelSet set;
    set.add("a", 10.0, 2.0);
    set.add("b", 12.0, 9.0);
    EXPECT_THROW(Statistics::compute(set, Criterion(Kind::Aicc, 10.0)), std::invalid_argument);
}

// Ranks, ties and the confidence set follow the very differences written.
TEST(Criterion, RankingFollowsTheCriterion) {
    ModelSet set;
    set.add("small", 100.0, 1.0); // AICc 100 + 4/8 = 100.5
    set.add("big", 96.0, 5.0);    // AICc 96 + 60/4 = 111: best by AIC, last by AICc
    set.add("tied", 96.5, 3.0);   // AICc 96.5 + 24/6 = 100.5
    const Statistics statistics = test::computed(set, Criterion(Kind::Aicc, 10.0));
    EXPECT_EQ(statistics.bestIndex(), 1u);
    // The weights come to about 0.499, 0.499 and 0.005 (differences 0, 0 and 10.5). The first row
    // alone falls short of 0.5, so the second tied row joins the confidence set and the last stays
    // out.
    const Ranking ranking = Ranking::bestFirst(set, statistics, 0.5);
    Ranking::Walk walk = ranking.walk(set, statistics);
    TableRow row;
    // The exact tie keeps input order, small before tied, and both share rank 1, so the next model
    // takes rank 3.
    const std::size_t order[] = {0, 2, 1};
    const std::size_t ranks[] = {1, 1, 3};
    const bool inSet[] = {true, true, false};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(walk.next(row));
        EXPECT_EQ(row.index, order[i]);
        EXPECT_EQ(row.rank, ranks[i]);
        EXPECT_EQ(row.inConfidenceSet, inSet[i]);
    }
    // Both differences are exact: tied's AICc equals the best's 100.5 to the bit, and big's is 111
    // - 100.5.
    EXPECT_EQ(statistics.model(set, 2).delta, 0.0);
    EXPECT_EQ(statistics.model(set, 1).delta, 10.5);
}

TEST(Criterion, NamesAndKeys) {
    EXPECT_EQ(Criterion().name(), "AIC");
    EXPECT_EQ(Criterion(Kind::Aicc, 10.0).key(), "aicc");
    EXPECT_EQ(Criterion(Kind::Qaicc, 10.0, 2.0).name(), "QAICc");
    // A labelled criterion keys in lower case and is not computed even under a built-in's name, as
    // values ranked under a label are not.
    EXPECT_EQ(Criterion::labelled("WAIC").key(), "waic");
    EXPECT_FALSE(Criterion::labelled("BIC").isComputed());
    EXPECT_EQ(Criterion::kindNamed("qaic"), Kind::Qaic);
    // Any letter case names a criterion, as R's and the papers' spellings do.
    EXPECT_EQ(Criterion::kindNamed("AICc"), Kind::Aicc);
    EXPECT_EQ(Criterion::kindNamed("QAICc"), Kind::Qaicc);
    EXPECT_EQ(Criterion::kindNamed("Bic"), Kind::Bic);
    // Unknown names and names with extra blanks give no kind: the lookup ignores letter case but
    // does not trim.
    EXPECT_EQ(Criterion::kindNamed("dic"), std::nullopt);
    EXPECT_EQ(Criterion::kindNamed("aic "), std::nullopt);
}

} // namespace
} // namespace ostrel
