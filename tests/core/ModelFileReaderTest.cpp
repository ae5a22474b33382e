// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelFileReader.h"

#include "ScratchFolder.h"
#include "Statistics.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace ostrel {
namespace {

namespace fs = std::filesystem;

using ModelFileReaderTest = test::ScratchFolder;

TEST_F(ModelFileReaderTest, ReadsTheWorkedExample) {
    ModelSet set;
    const auto failure =
        ModelFileReader::read(fs::path(OSTREL_EXAMPLES_DIR) / "worked-example.txt", 5, set);
    ASSERT_FALSE(failure) << *failure;
    ASSERT_EQ(set.count(), 5u);
    EXPECT_EQ(set.name(4), "C1");
    EXPECT_EQ(set.aic(4), 214.0);
}

TEST_F(ModelFileReaderTest, EveryLineWithoutACount) {
    ModelSet set;
    ASSERT_FALSE(ModelFileReader::read(write("m.txt", "a\t1\nb\t2\nc\t3\n\n"), std::nullopt, set));
    EXPECT_EQ(set.count(), 3u);
}

TEST_F(ModelFileReaderTest, RefusalsNameTheFileAndTheLine) {
    ModelSet set;
    EXPECT_EQ(ModelFileReader::read(write("short.txt", "a\t1\nb\t2\n"), 5, set),
              "short.txt: Line 3 is missing: the file ends before the number of models. Check "
              "the data.");
    EXPECT_EQ(ModelFileReader::read(write("header.txt", "Model\tAIC\na\t1\n"), 2, set),
              "header.txt: Line 1 holds no AIC value (\"AIC\"). Check the data.");
}

TEST_F(ModelFileReaderTest, FilesThatCannotBeOpenedGiveAReason) {
    ModelSet set;
    EXPECT_EQ(ModelFileReader::read(dir_ / "absent.txt", 2, set),
              "Cannot open \"absent.txt\": No such file or directory.");
    EXPECT_EQ(ModelFileReader::read(dir_, 2, set),
              "Cannot open \"" + dir_.filename().string() + "\": it is a folder, not a file.");
}

#ifndef _WIN32
TEST_F(ModelFileReaderTest, AFileWithoutReadPermissionGivesTheReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permissions";
    const fs::path locked = write("locked.txt", "a\t1\nb\t2\n");
    fs::permissions(locked, fs::perms::none);
    ModelSet set;
    EXPECT_EQ(ModelFileReader::read(locked, 2, set),
              "Cannot open \"locked.txt\": Permission denied.");
}
#endif

TEST_F(ModelFileReaderTest, BinaryFilesAreRefusedNotCrashedOn) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>((i * 7919) % 256);
    ModelSet set;
    const auto failure = ModelFileReader::read(write("data.bin", bytes), std::nullopt, set);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("data.bin: Line "), std::string::npos) << *failure;
}

// 100 000 model lines, each with its line end, about 1.8 MB: plain and two-byte names of one to
// twelve characters (cut to eight on reading, some then longer than a short name's room), AIC
// values of 0 to 6 decimals and of either sign, a few lines ending in CR LF.
const std::vector<std::string>& manyModelLines() {
    static const std::vector<std::string> lines = [] {
        std::mt19937 random(20261213);
        std::vector<std::string> made;
        for (std::size_t i = 0; i < 100'000; ++i) {
            std::string name;
            const std::size_t length = 1 + random() % 12;
            for (std::size_t c = 0; c < length; ++c)
                name += random() % 5 == 0 ? std::string("\xC3\xA9") : std::string(1, 'a' + c);
            const int decimals = static_cast<int>(random() % 7);
            std::string aic = std::to_string(random() % 100'000);
            if (decimals > 0)
                aic += "." + std::to_string(1'000'000 + random() % 1'000'000).substr(1, decimals);
            if (random() % 10 == 0)
                aic = "-" + aic;
            made.push_back(name + (random() % 3 == 0 ? "," : "\t") + aic +
                           (random() % 8 == 0 ? "\r\n" : "\n"));
        }
        return made;
    }();
    return lines;
}

// The line holding the middle byte of the lines joined, where a large file is parted.
std::size_t middleLine(const std::vector<std::string>& lines) {
    std::size_t bytes = 0;
    for (const std::string& line : lines)
        bytes += line.size();
    std::size_t before = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        before += lines[i].size();
        if (before > bytes / 2)
            return i;
    }
    return lines.size();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

// A file large enough to be read in two halves at once gives the same verdict and the same
// models as reading it from a stream in one pass.
void expectSameAsOnePass(const fs::path& file, const ColumnLayout& columns = {}) {
    ModelSet halves;
    const auto fast = ModelFileReader::read(file, std::nullopt, columns, halves);
    ModelSet onePass;
    std::ifstream stream(file, std::ios::binary);
    const auto slow = ModelFileReader::read(stream, ModelFileReader::displayName(file),
                                            std::nullopt, columns, onePass);
    ASSERT_EQ(fast.has_value(), slow.has_value());
    if (fast) {
        ASSERT_EQ(fast->message, slow->message);
        return;
    }
    ASSERT_EQ(halves.count(), onePass.count());
    ASSERT_EQ(halves.hasK(), onePass.hasK());
    ASSERT_TRUE(computeStatistics(halves, columns.criterion));
    ASSERT_TRUE(computeStatistics(onePass, columns.criterion));
    for (std::size_t i = 0; i < onePass.count(); ++i) {
        ASSERT_EQ(halves.name(i), onePass.name(i)) << i;
        ASSERT_EQ(halves.aic(i), onePass.aic(i)) << i;
        ASSERT_EQ(halves.model(i).k, onePass.model(i).k) << i;
        ASSERT_EQ(halves.model(i).deltaAic, onePass.model(i).deltaAic) << i;
    }
}

// Lines with K as a third field are parted and joined alike, a refused K in the middle too.
TEST_F(ModelFileReaderTest, LinesWithKReadInHalvesAsInOnePass) {
    ColumnLayout columns;
    columns.criterion = Criterion(Criterion::Kind::Aicc, 60.0);
    for (const std::string& middle :
         {std::string(), std::string("bad\t5\t2.5\n"), std::string("many\t5\t59\n")}) {
        std::vector<std::string> lines = manyModelLines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string& line = lines[i];
            const std::size_t end = line.find_first_of("\r\n");
            line.insert(end, (line.find(',') != std::string::npos ? "," : "\t") +
                                 std::to_string(i % 50));
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(middleLine(lines)), middle);
        expectSameAsOnePass(write("models.txt", joined(lines)), columns);
    }
}

struct MiddleCase {
    const char* what;
    std::vector<std::string> inserted; // lines with their ends, put in near the middle
};

class ModelFileReaderHalvesTest : public test::ScratchFolder,
                                  public testing::WithParamInterface<std::tuple<MiddleCase, int>> {
};

TEST_P(ModelFileReaderHalvesTest, LinesNearTheMiddleReadAsInOnePass) {
    const auto& [middleCase, offset] = GetParam();
    std::vector<std::string> lines = manyModelLines();
    const auto at = static_cast<std::ptrdiff_t>(middleLine(lines)) + offset;
    lines.insert(lines.begin() + at, middleCase.inserted.begin(), middleCase.inserted.end());
    expectSameAsOnePass(write("models.txt", joined(lines)));
}

INSTANTIATE_TEST_SUITE_P(
    Insertions, ModelFileReaderHalvesTest,
    testing::Combine(
        testing::Values(MiddleCase{"nothing", {}}, MiddleCase{"an empty line", {"\n"}},
                        MiddleCase{"empty lines", {"\n", "\r\n", "\n"}},
                        MiddleCase{"no AIC value", {"no value here\n"}},
                        MiddleCase{"a comma in a tab-separated AIC", {"x\t1,5\n"}},
                        MiddleCase{"an AIC out of range", {"x\t1e999\n"}},
                        MiddleCase{"a byte-order mark inside the file",
                                   {"\xEF\xBB\xBF"
                                    "bom\t5\n"}},
                        MiddleCase{"an empty line, then a refused one", {"\n", "y\t\n"}},
                        MiddleCase{"a line too long", {std::string(1100 * 1024, 'x') + "\n"}},
                        MiddleCase{"a long two-byte name",
                                   {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                    "\xC3\xA9\xC3\xA9\xC3\xA9\t3.5\n"}},
                        MiddleCase{"bytes that are not UTF-8",
                                   {"\xFF\xFE"
                                    "z\t4\n"}}),
        testing::Values(-2, -1, 0, 1, 2)),
    [](const testing::TestParamInfo<ModelFileReaderHalvesTest::ParamType>& info) {
        std::string name = std::get<0>(info.param).what;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        const int offset = std::get<1>(info.param);
        return name + (offset < 0 ? "_before_" : "_after_") + std::to_string(std::abs(offset));
    });

struct WholeFileCase {
    const char* what;
    std::string text;
};

class ModelFileReaderWholeTest : public test::ScratchFolder,
                                 public testing::WithParamInterface<WholeFileCase> {};

TEST_P(ModelFileReaderWholeTest, ReadsAsInOnePass) {
    expectSameAsOnePass(write("models.txt", GetParam().text));
}

const std::string kManyEmptyLines(1100 * 1024, '\n');

INSTANTIATE_TEST_SUITE_P(
    Files, ModelFileReaderWholeTest,
    testing::Values(
        WholeFileCase{"ModelsThenEmptyLines", joined(manyModelLines()) + kManyEmptyLines},
        WholeFileCase{"OneModelThenEmptyLines", "a\t1\n" + kManyEmptyLines},
        WholeFileCase{"OnlyEmptyLines", kManyEmptyLines},
        WholeFileCase{"EmptyLinesThenModels", kManyEmptyLines + joined(manyModelLines())},
        WholeFileCase{"NoLineEndAtTheEnd", joined(manyModelLines()) + "last\t12.5"},
        WholeFileCase{"OneLongLineAfterTheMiddle",
                      "a\t1\nb\t2\n" + std::string(1200 * 1024, 'x') + "\t3\n"},
        WholeFileCase{"AByteOrderMarkFirst", "\xEF\xBB\xBF" + joined(manyModelLines())}),
    [](const testing::TestParamInfo<WholeFileCase>& info) { return info.param.what; });

} // namespace
} // namespace ostrel
