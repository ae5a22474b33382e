// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableExport.h"

#include "ModelSetFixture.h"
#include "Statistics.h"

#include <gtest/gtest.h>
#include <sstream>

namespace ostrel {
namespace {

TEST(TableExport, TsvWorkedExample) {
    ModelSet set = test::workedExample();
    ASSERT_TRUE(computeStatistics(set));
    std::ostringstream out;
    TableExport::write(out, TableExport::Format::Tsv, set);
    EXPECT_EQ(out.str(),
              "model\taic\tdelta_aic\tweight\tevidence_ratio\tlog10_evidence_ratio\n"
              "A1\t204\t2\t0.22417610841353866\t2.7182818284590455\t0.43429448190325176\n"
              "A2\t202\t0\t0.6093738418751871\t1\t0\n"
              "B1\t206\t4\t0.08246978148716128\t7.38905609893065\t0.8685889638065035\n"
              "B2\t206\t4\t0.08246978148716128\t7.38905609893065\t0.8685889638065035\n"
              "C1\t214\t12\t0.0015104867369516613\t403.4287934927351\t2.6057668914195107\n");
}

TEST(TableExport, InfiniteRatiosAndFiniteLogarithms) {
    ModelSet set = test::modelSet({0, 3000});
    ASSERT_TRUE(computeStatistics(set));
    std::ostringstream tsv;
    TableExport::write(tsv, TableExport::Format::Tsv, set);
    EXPECT_NE(tsv.str().find("M2\t3000\t3000\t0\tinf\t651.4417228548776\n"), std::string::npos)
        << tsv.str();

    std::ostringstream json;
    TableExport::write(json, TableExport::Format::Json, set);
    EXPECT_NE(json.str().find("\"evidence_ratio\": null, \"log10_evidence_ratio\": 651.44"),
              std::string::npos)
        << json.str();
}

TEST(TableExport, JsonEscapesNames) {
    ModelSet set = test::modelSet({1, 2});
    set.models[0].name = "a\"b\\c\x01";
    set.models[1].name = "\u00e9";
    ASSERT_TRUE(computeStatistics(set));
    std::ostringstream json;
    TableExport::write(json, TableExport::Format::Json, set);
    EXPECT_EQ(json.str(),
              "[\n"
              "  {\"model\": \"a\\\"b\\\\c\\u0001\", \"aic\": 1, \"delta_aic\": 0, \"weight\": "
              "0.6224593312018546, \"evidence_ratio\": 1, \"log10_evidence_ratio\": 0},\n"
              "  {\"model\": \"\u00e9\", \"aic\": 2, \"delta_aic\": 1, \"weight\": "
              "0.37754066879814546, \"evidence_ratio\": 1.6487212707001282, "
              "\"log10_evidence_ratio\": 0.21714724095162588}\n"
              "]\n");
}

} // namespace
} // namespace ostrel
