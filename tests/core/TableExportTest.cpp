// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/TableExport.h"

#include "ModelSetFixture.h"
#include "model/Criterion.h"
#include "model/Ranking.h"
#include "model/Statistics.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace ostrel {
namespace {

// AICs 204, 202, 206, 206 and 214 give deltas from the best, 202. The evidence ratio is exp(delta
// / 2), so A1's delta of 2 gives e and a log10 of 0.434. Weights are exp(-delta / 2) over their
// sum. Without a ranking, rows keep the input order.
TEST(TableExport, TsvWorkedExample) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    std::ostringstream out;
    TableExport::write(out, TableExport::Format::Tsv, set, statistics);
    EXPECT_EQ(out.str(),
              "model\taic\tdelta_aic\tweight\tevidence_ratio\tlog10_evidence_ratio\n"
              "A1\t204\t2\t0.2241761084135387\t2.718281828459045\t0.43429448190325176\n"
              "A2\t202\t0\t0.6093738418751871\t1\t0\n"
              "B1\t206\t4\t0.08246978148716129\t7.3890560989306495\t0.8685889638065035\n"
              "B2\t206\t4\t0.08246978148716129\t7.3890560989306495\t0.8685889638065035\n"
              "C1\t214\t12\t0.0015104867369516615\t403.42879349273505\t2.6057668914195107\n");
}

// A delta of 3000 makes exp(1500) overflow to inf and rounds the weight to 0. The log10 ratio,
// 1500 * log10(e) = 651.44, stays finite, and JSON writes null for the infinite ratio.
TEST(TableExport, InfiniteRatiosAndFiniteLogarithms) {
    ModelSet set = test::modelSet({0, 3000});
    const Statistics statistics = test::computed(set);
    std::ostringstream tsv;
    TableExport::write(tsv, TableExport::Format::Tsv, set, statistics);
    EXPECT_NE(tsv.str().find("M2\t3000\t3000\t0\tinf\t651.4417228548776\n"), std::string::npos)
        << tsv.str();

    std::ostringstream json;
    TableExport::write(json, TableExport::Format::Json, set, statistics);
    EXPECT_NE(json.str().find("\"evidence_ratio\": null, \"log10_evidence_ratio\": 651.44"),
              std::string::npos)
        << json.str();
}

TEST(TableExport, JsonEscapesNames) {
    ModelSet set = test::namedModelSet({{"a\"b\\c\x01", 1}, {"\u00e9", 2}});
    const Statistics statistics = test::computed(set);
    std::ostringstream json;
    TableExport::write(json, TableExport::Format::Json, set, statistics);
    EXPECT_EQ(json.str(),
              "[\n"
              "  {\"model\": \"a\\\"b\\\\c\\u0001\", \"aic\": 1, \"delta_aic\": 0, \"weight\": "
              "0.6224593312018546, \"evidence_ratio\": 1, \"log10_evidence_ratio\": 0},\n"
              "  {\"model\": \"\u00e9\", \"aic\": 2, \"delta_aic\": 1, \"weight\": "
              "0.37754066879814546, \"evidence_ratio\": 1.6487212707001282, "
              "\"log10_evidence_ratio\": 0.21714724095162588}\n"
              "]\n");
}

// A default Ranking gives the plain table without the ranked columns.
std::string written(TableExport::Format format, const ModelSet& set, const Statistics& statistics,
                    const Ranking& ranking = {}) {
    std::ostringstream out;
    TableExport::write(out, format, set, statistics, ranking);
    return out.str();
}

TEST(TableExport, RankedWorkedExampleWithItsConfidenceSet) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    // Rows are sorted best first. B1 and B2 tie and share rank 3, so C1 gets rank 5. Cumulative
    // weight reaches 0.916 at B1, past the 0.9 level, and B2 with the same AIC is still in the set
    // while C1 is not. Relative likelihood is exp(-delta / 2).
    EXPECT_EQ(written(TableExport::Format::Csv, set, statistics,
                      Ranking::bestFirst(set, statistics, 0.9)),
              "model,aic,delta_aic,weight,evidence_ratio,log10_evidence_ratio,rank,"
              "cumulative_weight,in_confidence_set,relative_likelihood\r\n"
              "A2,202,0,0.6093738418751871,1,0,1,0.6093738418751871,true,1\r\n"
              "A1,204,2,0.2241761084135387,2.718281828459045,0.43429448190325176,2,"
              "0.8335499502887258,true,0.36787944117144233\r\n"
              "B1,206,4,0.08246978148716129,7.3890560989306495,0.8685889638065035,3,"
              "0.9160197317758871,true,0.1353352832366127\r\n"
              "B2,206,4,0.08246978148716129,7.3890560989306495,0.8685889638065035,3,"
              "0.9984895132630484,true,0.1353352832366127\r\n"
              "C1,214,12,0.0015104867369516615,403.42879349273505,2.6057668914195107,5,1,"
              "false,0.0024787521766663585\r\n");
}

// Told its columns, every table format carries those, in the order given, whatever the options
// gave the table.
TEST(TableExport, ChosenColumnsInEveryFormat) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    const Ranking ranking = Ranking::bestFirst(set, statistics);
    std::string error;
    // named gives an empty result and fills error when it refuses. The chosen order,
    // cumulative_weight first, is what each format must follow.
    const auto columns =
        TableColumn::named({"cumulative_weight", "model", "delta_aic"}, TableKind::of(ranking, set),
                           statistics.criterion(), error);
    ASSERT_TRUE(columns) << error;
    struct Case {
        TableExport::Format format;
        std::string start; // the header and the first row
    };
    const Case cases[] = {
        {TableExport::Format::Tsv,
         "cumulative_weight\tmodel\tdelta_aic\n0.6093738418751871\tA2\t0\n"},
        {TableExport::Format::Csv,
         "cumulative_weight,model,delta_aic\r\n0.6093738418751871,A2,0\r\n"},
        {TableExport::Format::Json,
         "[\n  {\"cumulative_weight\": 0.6093738418751871, \"model\": \"A2\", \"delta_aic\": 0},"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        TableExport::write(out, c.format, set, statistics, ranking, {*columns});
        // Only the header and first row are checked, since every later row follows the same
        // columns.
        EXPECT_TRUE(out.str().starts_with(c.start)) << out.str();
    }
}

// A name that is no column of the table, or comes twice, is refused with the names there are.
TEST(TableExport, ColumnNamesTheTableLacksAreRefused) {
    struct Case {
        std::vector<std::string> keys;
        TableKind kind;
        Criterion criterion;
        std::string error;
    };
    const std::string plain = "model, aic, delta_aic, weight, evidence_ratio, log10_evidence_ratio";
    // Each refusal lists the columns this kind of table has. A ranked column asked of a table
    // without one names --sort or --confidence. The criterion renames columns (aicc, delta_aicc
    // under Kind::Aicc), and a name given twice is refused on its own.
    const Case cases[] = {
        {{"model", "AIC"}, {}, Criterion(), "no column \"AIC\" in this table (use " + plain + ")"},
        {{"rank"},
         {},
         Criterion(),
         "no column \"rank\" in this table without --sort (use " + plain + ")"},
        {{"in_confidence_set"},
         {true, false},
         Criterion(),
         "no column \"in_confidence_set\" in this table without --confidence (use " + plain +
             ", rank, cumulative_weight, relative_likelihood)"},
        {{"delta_aic"},
         {false, false, true},
         Criterion(Criterion::Kind::Aicc, 20.0),
         "no column \"delta_aic\" in this table (use model, aic, k, log_likelihood, aicc, "
         "delta_aicc, weight, evidence_ratio, log10_evidence_ratio)"},
        // K read for ln L: the AIC's table with K and ln L.
        {{"aicc"},
         {false, false, true},
         Criterion(),
         "no column \"aicc\" in this table (use model, aic, k, log_likelihood, delta_aic, weight, "
         "evidence_ratio, log10_evidence_ratio)"},
        {{"weight", "model", "weight"}, {}, Criterion(), "the column \"weight\" is named twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TableColumn::named(c.keys, c.kind, c.criterion, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(TableExport, CsvQuotesNamesThatNeedIt) {
    struct Case {
        std::string name;
        std::string field;
    };
    // Fields holding a comma, quote, LF or CR are quoted, with inner quotes doubled; a tab or
    // semicolon does not need quoting.
    const Case cases[] = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"x\"", "\"say \"\"x\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nrows", "\"two\nrows\""},
        {"cr\r", "\"cr\r\""},
        {"a\tb", "a\tb"},
        {"\u00e9;", "\u00e9;"},
    };
    for (const Case& c : cases) {
        ModelSet set = test::namedModelSet({{"M1", 1}, {c.name, 2}});
        const Statistics statistics = test::computed(set);
        const std::string csv = written(TableExport::Format::Csv, set, statistics);
        // The search is anchored on the preceding CR LF and on the row's AIC 2, delta 1 and
        // weight, so the match lands on the second model's name field.
        const std::string lastRow = "\r\n" + c.field + ",2,1,0.37754066879814546,";
        EXPECT_NE(csv.find(lastRow), std::string::npos) << csv;
    }
}

TEST(TableExport, TsvNamesCannotBreakTheRow) {
    ModelSet set = test::namedModelSet({{"a\tb\rc\nd", 1}, {"M2", 2}});
    const Statistics statistics = test::computed(set);
    // The tab, CR and LF in the name each become a space, so the row keeps its columns.
    EXPECT_NE(written(TableExport::Format::Tsv, set, statistics).find("\na b c d\t1\t0\t"),
              std::string::npos);
}

// The tables keep a name's characters, control characters too, but never write a NUL byte.
TEST(TableExport, NamesKeepControlCharactersButNeverNul) {
    // The explicit length of 8 keeps the embedded NUL: e, ESC, "[2J", NUL, x, DEL.
    const std::string name("e\x1B[2J\0x\x7F", 8);
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        TableExport::Format format;
        std::string field;
    };
    const Case cases[] = {
        {TableExport::Format::Tsv, "\ne\x1B[2J" + fffd + "x\x7F\t2\t"},
        {TableExport::Format::Csv, "\ne\x1B[2J" + fffd + "x\x7F,2,"},
        {TableExport::Format::Json, "\"model\": \"e\\u001b[2J\\u0000x\x7F\", \"aic\": 2,"},
    };
    ModelSet set = test::namedModelSet({{"M1", 1}, {name, 2}});
    const Statistics statistics = test::computed(set);
    for (const Case& c : cases) {
        const std::string table = written(c.format, set, statistics);
        EXPECT_NE(table.find(c.field), std::string::npos) << table;
        EXPECT_EQ(table.find('\0'), std::string::npos) << table;
    }
}

// The header row of each delimited form and the keys of every JSON object name the same columns.
TEST(TableExport, EveryFormatCarriesTheSameColumns) {
    ModelSet set = test::modelSet({4, 2, 3});
    const Statistics statistics = test::computed(set);
    const std::string plain = "model,aic,delta_aic,weight,evidence_ratio,log10_evidence_ratio";
    struct Case {
        Ranking ranking;
        std::string header;
    };
    const Case cases[] = {
        {Ranking(), plain},
        {Ranking::bestFirst(set, statistics),
         plain + ",rank,cumulative_weight,relative_likelihood"},
        {Ranking::bestFirst(set, statistics, 0.5),
         plain + ",rank,cumulative_weight,in_confidence_set,relative_likelihood"},
    };
    for (const Case& c : cases) {
        const std::string csv = written(TableExport::Format::Csv, set, statistics, c.ranking);
        EXPECT_EQ(csv.substr(0, csv.find("\r\n")), c.header);
        std::string tsvHeader = c.header;
        std::replace(tsvHeader.begin(), tsvHeader.end(), ',', '\t');
        const std::string tsv = written(TableExport::Format::Tsv, set, statistics, c.ranking);
        EXPECT_EQ(tsv.substr(0, tsv.find('\n')), tsvHeader);

        const std::string json = written(TableExport::Format::Json, set, statistics, c.ranking);
        std::string firstObjectKeys;
        // The first object ends at its first '}'; model names like M1 hold none, so this cuts at
        // the object's close.
        const std::string firstObject = json.substr(0, json.find('}'));
        // Each key is found by its closing quote followed by ": ", and pos += 3 steps past that
        // match.
        for (std::size_t pos = 0; (pos = firstObject.find("\": ", pos)) != std::string::npos;
             pos += 3) {
            // pos sits on the key's closing quote, so searching back from pos - 1 finds its
            // opening quote.
            const std::size_t start = firstObject.rfind('"', pos - 1) + 1;
            firstObjectKeys +=
                (firstObjectKeys.empty() ? "" : ",") + firstObject.substr(start, pos - start);
        }
        EXPECT_EQ(firstObjectKeys, c.header);
    }
}

TEST(TableExport, JsonRankedRowsCarryBooleans) {
    ModelSet set = test::modelSet({3, 1});
    const Statistics statistics = test::computed(set);
    // AICs 3 and 1 put M2 first. Its weight of 0.731 already reaches the 0.5 level, so M1 falls
    // outside the set, and JSON writes the booleans unquoted.
    EXPECT_EQ(written(TableExport::Format::Json, set, statistics,
                      Ranking::bestFirst(set, statistics, 0.5)),
              "[\n"
              "  {\"model\": \"M2\", \"aic\": 1, \"delta_aic\": 0, \"weight\": 0.7310585786300049, "
              "\"evidence_ratio\": 1, \"log10_evidence_ratio\": 0, \"rank\": 1, "
              "\"cumulative_weight\": 0.7310585786300049, \"in_confidence_set\": true, "
              "\"relative_likelihood\": 1},\n"
              "  {\"model\": \"M1\", \"aic\": 3, \"delta_aic\": 2, \"weight\": 0.2689414213699951, "
              "\"evidence_ratio\": 2.7182818284590455, \"log10_evidence_ratio\": "
              "0.43429448190325176, \"rank\": 2, \"cumulative_weight\": 1, "
              "\"in_confidence_set\": false, \"relative_likelihood\": 0.36787944117144233}\n"
              "]\n");
}

// K keeps the shortest form of a double whatever its size: digits below 100000, and 1e+05
// where that is shorter, as it always was.
TEST(TableExport, KInItsShortestForm) {
    ModelSet set;
    // Under BIC with the value 10, the third column holds K. "1e+05" is shorter than "100000", so
    // it wins, while "123456" stays as digits because its exponent form is longer.
    for (const double k : {0.0, 7.0, 99999.0, 100000.0, 123456.0, 1e15})
        set.add("M", 0.0, k);
    const Statistics statistics = test::computed(set, Criterion(Criterion::Kind::Bic, 10.0));
    std::istringstream tsv(written(TableExport::Format::Tsv, set, statistics));
    std::vector<std::string> ks;
    std::string line;
    std::getline(tsv, line);
    while (std::getline(tsv, line)) {
        const std::size_t afterAic = line.find('\t', line.find('\t') + 1) + 1;
        ks.push_back(line.substr(afterAic, line.find('\t', afterAic) - afterAic));
    }
    EXPECT_EQ(ks, (std::vector<std::string>{"0", "7", "99999", "1e+05", "123456", "1e+15"}));
}

// Rows go out in blocks: a table far larger than one block arrives whole and in order.
TEST(TableExport, LongTablesArriveWhole) {
    // The AICs cycle through 97 values, giving many ties. With no ranking, rows must still come
    // out as M1 to M20000 in order, with none missing and none extra.
    std::vector<double> aics;
    for (int i = 0; i < 20000; ++i)
        aics.push_back(1000.0 - i % 97);
    ModelSet set = test::modelSet(aics);
    const Statistics statistics = test::computed(set);
    std::istringstream tsv(written(TableExport::Format::Tsv, set, statistics));
    std::string line;
    std::getline(tsv, line);
    for (std::size_t number = 1; number <= set.count(); ++number) {
        ASSERT_TRUE(std::getline(tsv, line)) << "row " << number << " is missing";
        ASSERT_TRUE(line.starts_with("M" + std::to_string(number) + "\t")) << line;
    }
    EXPECT_FALSE(std::getline(tsv, line)) << "more rows than models";
}

} // namespace
} // namespace ostrel
