// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/Report.h"

#include "CaseName.h"
#include "ModelSetFixture.h"
#include "OstrelVersion.h"
#include "ShownMarks.h"
#include "WorkedExampleReport.h"
#include "model/Ranking.h"
#include "model/Statistics.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ostrel {
namespace {

std::vector<std::string> splitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// A report cell: its text followed by that many blanks.
std::string cell(const std::string& text, std::size_t blanks) {
    return text + std::string(blanks, ' ');
}

const ReportStamp kStamp{"12/13/26", "14:05", "worked-example.txt"};

TEST(Report, WorkedExampleByteForByte) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    const std::string text = Report::build(set, statistics, kStamp);

    EXPECT_EQ(text, test::workedExampleReport("12/13/26", "14:05"));
    const std::vector<std::string> lines = splitCrLf(text);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[6].size(), 96u);
    EXPECT_EQ(lines[10].size(), 95u);
    EXPECT_EQ(lines[4].size(), 100u + 2u); // "∆" is three bytes, one character
    EXPECT_EQ(lines[14], std::string("  ") + kCopyrightNotice);
}

TEST(Report, RowsKeepFileOrderAndReportsAreSelfContained) {
    ModelSet set = test::modelSet({5, 3, 9});
    const Statistics statistics = test::computed(set);
    const std::vector<std::string> lines = splitCrLf(Report::build(set, statistics, kStamp));
    ASSERT_EQ(lines.size(), set.count() + 12);
    EXPECT_EQ(lines[6].substr(0, 2), "M1");
    EXPECT_EQ(lines[7].substr(0, 2), "M2");
    EXPECT_EQ(lines[8].substr(0, 2), "M3");
}

// Control characters in a name or the file's name would act on a terminal or the results area:
// they show as U+FFFD and count as one character each, so the cells keep their widths.
TEST(Report, ControlCharactersShowAsReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    ModelSet set = test::namedModelSet({{"\x1B[2J\x1B[H", 1}, {"a\tb\x7F\u0085c", 2}});
    const Statistics statistics = test::computed(set);
    const ReportStamp stamp{"12/13/26", "14:05", "e\x1B]0;x\x07.txt"};
    const std::vector<std::string> lines = splitCrLf(Report::build(set, statistics, stamp));
    ASSERT_EQ(lines.size(), set.count() + 12);
    EXPECT_EQ(lines[1], "File: e" + fffd + "]0;x" + fffd + ".txt");
    const std::string shown[] = {fffd + "[2J" + fffd + "[H", "a\tb" + fffd + fffd + "c"};
    const std::size_t blanks[] = {20 - 2 * 7, 20 - 2 * 6};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& row = lines[6 + i];
        const std::size_t aicStart = shown[i].size() + blanks[i];
        EXPECT_EQ(row.substr(0, aicStart), cell(shown[i], blanks[i])) << row;
        EXPECT_NE(row.substr(aicStart, 1), " ") << row;
    }
}

// A ranked report keeps the frame, the widths and each row's text; only the rows' order changes.
TEST(Report, RankedRowsKeepTheFrameAndWidths) {
    ModelSet set = test::workedExample();
    const Statistics statistics = test::computed(set);
    const std::vector<std::string> plain = splitCrLf(Report::build(set, statistics, kStamp));
    const std::vector<std::string> ranked =
        splitCrLf(Report::build(set, statistics, kStamp, Ranking::bestFirst(set, statistics, 0.9)));
    ASSERT_EQ(ranked.size(), plain.size());
    const std::size_t firstRow = 6;
    const std::size_t rankedOrder[] = {1, 0, 2, 3, 4}; // A2, A1, B1, B2, C1
    for (std::size_t line = 0; line < plain.size(); ++line) {
        const bool isRow = line >= firstRow && line < firstRow + set.count();
        const std::string& expected =
            isRow ? plain[firstRow + rankedOrder[line - firstRow]] : plain[line];
        EXPECT_EQ(ranked[line], expected) << "line " << line + 1;
    }
}

struct RowCase {
    const char* label;
    std::string name;
    double aic;
    double delta;
    std::string row;
};

class ReportRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(ReportRowTest, CellWidthsShrinkWithTheValue) {
    ModelEntry model;
    model.name = GetParam().name;
    model.aic = model.criterion = GetParam().aic;
    model.delta = GetParam().delta;
    model.weight = 0.5;
    model.evidenceRatio = 1.0;
    EXPECT_EQ(Report::row(model), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ReportRowTest,
    testing::Values(
        // An 8-character name gets 4 blanks, an empty name 20; non-ASCII counts by character.
        RowCase{"eight character name", "LongMode", 1, 0,
                cell("LongMode", 4) + cell("+1.0", 17) + cell("0.0", 19) + cell("0.5", 17) +
                    cell("1.0", 17)},
        // Names are cut to 8 characters, as the window shows them, never splitting one.
        RowCase{"long name cut", "Phi(sex)p(time)", 1, 0,
                cell("Phi(sex)", 4) + cell("+1.0", 17) + cell("0.0", 19) + cell("0.5", 17) +
                    cell("1.0", 17)},
        RowCase{"long name outside ASCII cut by characters", "abcdefg\U0001F600z", 1, 0,
                cell("abcdefg\U0001F600", 4) + cell("+1.0", 17) + cell("0.0", 19) +
                    cell("0.5", 17) + cell("1.0", 17)},
        RowCase{"empty name", "", 1, 0,
                cell("", 20) + cell("+1.0", 17) + cell("0.0", 19) + cell("0.5", 17) +
                    cell("1.0", 17)},
        RowCase{"name outside ASCII", "\u00e9t\u00e9", 1, 0,
                cell("\u00e9t\u00e9", 14) + cell("+1.0", 17) + cell("0.0", 19) + cell("0.5", 17) +
                    cell("1.0", 17)},
        // What would reorder or break the row shows as U+FFFD, one character wide; a name in a
        // script written right to left is written as it is, with no marks around it.
        RowCase{"direction override and its pop", "\u202Eevil\u202C", 1, 0,
                cell(kFffd + "evil" + kFffd, 8) + cell("+1.0", 17) + cell("0.0", 19) +
                    cell("0.5", 17) + cell("1.0", 17)},
        RowCase{"line separator", "a\u2028b", 1, 0,
                cell("a" + kFffd + "b", 14) + cell("+1.0", 17) + cell("0.0", 19) + cell("0.5", 17) +
                    cell("1.0", 17)},
        RowCase{"override cut with the name", "1234567\u202E9", 1, 0,
                cell("1234567" + kFffd, 4) + cell("+1.0", 17) + cell("0.0", 19) + cell("0.5", 17) +
                    cell("1.0", 17)},
        RowCase{"Hebrew name", "\u05DE\u05D5\u05D3\u05DC", 1, 0,
                cell("\u05DE\u05D5\u05D3\u05DC", 12) + cell("+1.0", 17) + cell("0.0", 19) +
                    cell("0.5", 17) + cell("1.0", 17)},
        // 12 characters still fit (one blank); 13 or more are written whole with one blank.
        RowCase{"twelve character AIC", "M", 123456789.5, 0,
                cell("M", 18) + cell("+123456789.5", 1) + cell("0.0", 19) + cell("0.5", 17) +
                    cell("1.0", 17)},
        RowCase{"fourteen character AIC", "M", 12345678901.0, 12345678901.0,
                cell("M", 18) + cell("+12345678901.0", 1) + cell("12345678901.0", 1) +
                    cell("0.5", 17) + cell("1.0", 17)},
        RowCase{"negative AIC", "M", -1234567.1234, 1234567.1234,
                cell("M", 18) + cell("-1234567.1234", 1) + cell("1234567.1234", 1) +
                    cell("0.5", 17) + cell("1.0", 17)}),
    test::byLabel);

TEST(Report, ZeroAndNegativeAicSigns) {
    ModelSet set = test::modelSet({0, -3.5});
    const Statistics statistics = test::computed(set);
    const std::vector<std::string> lines = splitCrLf(Report::build(set, statistics, kStamp));
    EXPECT_EQ(lines[6].substr(18, 6), "+0.0  ");
    EXPECT_EQ(lines[7].substr(18, 6), "-3.5  ");
}

} // namespace
} // namespace ostrel
