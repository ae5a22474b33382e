// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelFileReader.h"

#include "FixedThreads.h"
#include "ScratchFolder.h"
#include "Statistics.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ostrel {
namespace {

namespace fs = std::filesystem;

using ThreadedModelFileReaderTest = test::ScratchFolder;

TEST_F(ThreadedModelFileReaderTest, ReadsTheWorkedExample) {
    ModelSet set;
    const auto failure =
        ModelFileReader::read(fs::path(OSTREL_EXAMPLES_DIR) / "worked-example.txt", 5, set);
    ASSERT_FALSE(failure) << *failure;
    ASSERT_EQ(set.count(), 5u);
    EXPECT_EQ(set.name(4), "C1");
    EXPECT_EQ(set.aic(4), 214.0);
}

TEST_F(ThreadedModelFileReaderTest, EveryLineWithoutACount) {
    ModelSet set;
    ASSERT_FALSE(ModelFileReader::read(write("m.txt", "a\t1\nb\t2\nc\t3\n\n"), std::nullopt, set));
    EXPECT_EQ(set.count(), 3u);
}

TEST_F(ThreadedModelFileReaderTest, RefusalsNameTheFileAndTheLine) {
    ModelSet set;
    EXPECT_EQ(ModelFileReader::read(write("short.txt", "a\t1\nb\t2\n"), 5, set),
              "short.txt: Line 3 is missing: the file ends before the number of models. Check "
              "the data.");
    EXPECT_EQ(ModelFileReader::read(write("header.txt", "Model\tAIC\na\t1\n"), 2, set),
              "header.txt: Line 1 holds no AIC value (\"AIC\"). Check the data.");
}

TEST_F(ThreadedModelFileReaderTest, FilesThatCannotBeOpenedGiveAReason) {
    ModelSet set;
    EXPECT_EQ(ModelFileReader::read(dir_ / "absent.txt", 2, set),
              "Cannot open \"absent.txt\": No such file or directory.");
    EXPECT_EQ(ModelFileReader::read(dir_, 2, set),
              "Cannot open \"" + dir_.filename().string() + "\": it is a folder, not a file.");
}

#ifndef _WIN32
TEST_F(ThreadedModelFileReaderTest, AFileWithoutReadPermissionGivesTheReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permissions";
    const fs::path locked = write("locked.txt", "a\t1\nb\t2\n");
    fs::permissions(locked, fs::perms::none);
    ModelSet set;
    EXPECT_EQ(ModelFileReader::read(locked, 2, set),
              "Cannot open \"locked.txt\": Permission denied.");
}
#endif

#ifndef _WIN32
// The window's reading: a named pipe or a device is refused before it is opened, where opening
// or reading it could wait for ever; a regular file, also behind a link, reads as before.
TEST_F(ThreadedModelFileReaderTest, TheWindowReadsRegularFilesOnly) {
    const fs::path pipe = dir_ / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path regular = write("models.txt", "a\t1\nb\t2\n");
    const fs::path link = dir_ / "link.txt";
    fs::create_symlink(regular, link);
    const std::string notRegular =
        ": it is a named pipe, a device or a socket, not a regular file.";
    ModelSet set;
    EXPECT_EQ(ModelFileReader::readRegularFile(pipe, 2, set),
              "Cannot open \"pipe.txt\"" + notRegular);
    EXPECT_EQ(ModelFileReader::readRegularFile("/dev/null", 2, set),
              "Cannot open \"null\"" + notRegular);
    EXPECT_EQ(ModelFileReader::readRegularFile(dir_, 2, set),
              "Cannot open \"" + dir_.filename().string() + "\": it is a folder, not a file.");
    EXPECT_EQ(ModelFileReader::readRegularFile(dir_ / "absent.txt", 2, set),
              "Cannot open \"absent.txt\": No such file or directory.");
    EXPECT_FALSE(ModelFileReader::readRegularFile(link, 2, set));
    EXPECT_EQ(set.count(), 2u);
}
#endif

TEST_F(ThreadedModelFileReaderTest, BinaryFilesAreRefusedNotCrashedOn) {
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
// values of 0 to 6 decimals and of either sign, a few lines ending in CR LF. Made on first use.
struct ManyLines {
    std::string text;                // the lines joined
    std::vector<std::size_t> starts; // where each line starts in the text
};

const ManyLines& manyModelLines() {
    static const ManyLines lines = [] {
        std::mt19937 random(20261213);
        ManyLines made;
        std::string& text = made.text;
        for (std::size_t i = 0; i < 100'000; ++i) {
            made.starts.push_back(text.size());
            const std::size_t length = 1 + random() % 12;
            for (std::size_t c = 0; c < length; ++c) {
                if (random() % 5 == 0)
                    text += "\xC3\xA9";
                else
                    text += static_cast<char>('a' + c);
            }
            text += random() % 3 == 0 ? ',' : '\t';
            const int decimals = static_cast<int>(random() % 7);
            const bool negative = random() % 10 == 0;
            if (negative)
                text += '-';
            text += std::to_string(random() % 100'000);
            if (decimals > 0)
                text += "." + std::to_string(1'000'000 + random() % 1'000'000).substr(1, decimals);
            text += random() % 8 == 0 ? "\r\n" : "\n";
        }
        return made;
    }();
    return lines;
}

// The line holding the middle byte of the text, where a large file is parted.
std::size_t middleLine(const ManyLines& lines) {
    const std::size_t half = lines.text.size() / 2;
    std::size_t line = 0;
    while (line + 1 < lines.starts.size() && lines.starts[line + 1] <= half)
        ++line;
    return line;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

// A file large enough to be read in two halves at once gives the same verdict and the same
// models as reading it from a stream in one pass, on one thread.
void expectSameAsOnePass(const fs::path& file, const ColumnLayout& columns = {}) {
    ModelSet halves;
    std::optional<ModelFileReader::Failure> fast;
    {
        const test::FixedThreads twoThreads(2);
        fast = ModelFileReader::read(file, std::nullopt, columns, halves);
    }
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
TEST_F(ThreadedModelFileReaderTest, LinesWithKReadInHalvesAsInOnePass) {
    ColumnLayout columns;
    columns.criterion = Criterion(Criterion::Kind::Aicc, 60.0);
    for (const std::string& middle :
         {std::string(), std::string("bad\t5\t2.5\n"), std::string("many\t5\t59\n")}) {
        const ManyLines& many = manyModelLines();
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < many.starts.size(); ++i) {
            const std::size_t end =
                i + 1 < many.starts.size() ? many.starts[i + 1] : many.text.size();
            lines.push_back(many.text.substr(many.starts[i], end - many.starts[i]));
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string& line = lines[i];
            const std::size_t end = line.find_first_of("\r\n");
            line.insert(end, (line.find(',') != std::string::npos ? "," : "\t") +
                                 std::to_string(i % 50));
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(middleLine(many)), middle);
        expectSameAsOnePass(write("models.txt", joined(lines)), columns);
    }
}

using Lines = std::vector<std::string>;

// Each case makes its lines only when it runs: made when the cases are listed, they would cost
// every start of the test program the time and memory of all of them.
struct MiddleCase {
    const char* what;
    Lines (*inserted)(); // lines with their ends, put in near the middle
};

class ModelFileReaderHalvesTest : public test::ScratchFolder,
                                  public testing::WithParamInterface<std::tuple<MiddleCase, int>> {
};

TEST_P(ModelFileReaderHalvesTest, LinesNearTheMiddleReadAsInOnePass) {
    const auto& [middleCase, offset] = GetParam();
    const ManyLines& lines = manyModelLines();
    const std::size_t at =
        lines.starts[static_cast<std::size_t>(static_cast<int>(middleLine(lines)) + offset)];
    expectSameAsOnePass(
        write("models.txt",
              lines.text.substr(0, at) + joined(middleCase.inserted()) + lines.text.substr(at)));
}

INSTANTIATE_TEST_SUITE_P(
    Insertions, ModelFileReaderHalvesTest,
    testing::Combine(
        testing::Values(MiddleCase{"nothing", [] { return Lines{}; }},
                        MiddleCase{"an empty line", [] { return Lines{"\n"}; }},
                        MiddleCase{"empty lines",
                                   [] {
                                       return Lines{"\n", "\r\n", "\n"};
                                   }},
                        MiddleCase{"no AIC value", [] { return Lines{"no value here\n"}; }},
                        MiddleCase{"a comma in a tab-separated AIC",
                                   [] { return Lines{"x\t1,5\n"}; }},
                        MiddleCase{"an AIC out of range", [] { return Lines{"x\t1e999\n"}; }},
                        MiddleCase{"a byte-order mark inside the file",
                                   [] {
                                       return Lines{"\xEF\xBB\xBF"
                                                    "bom\t5\n"};
                                   }},
                        MiddleCase{"an empty line, then a refused one",
                                   [] {
                                       return Lines{"\n", "y\t\n"};
                                   }},
                        MiddleCase{"a line too long",
                                   [] { return Lines{std::string(1100 * 1024, 'x') + "\n"}; }},
                        MiddleCase{"a long two-byte name",
                                   [] {
                                       return Lines{
                                           "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                           "\xC3\xA9\xC3\xA9\xC3\xA9\t3.5\n"};
                                   }},
                        MiddleCase{"bytes that are not UTF-8",
                                   [] {
                                       return Lines{"\xFF\xFE"
                                                    "z\t4\n"};
                                   }}),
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
    std::string (*text)();
};

class ModelFileReaderWholeTest : public test::ScratchFolder,
                                 public testing::WithParamInterface<WholeFileCase> {};

TEST_P(ModelFileReaderWholeTest, ReadsAsInOnePass) {
    expectSameAsOnePass(write("models.txt", GetParam().text()));
}

std::string manyEmptyLines() {
    return std::string(1100 * 1024, '\n');
}

INSTANTIATE_TEST_SUITE_P(
    ThreadedFiles, ModelFileReaderWholeTest,
    testing::Values(
        WholeFileCase{"ModelsThenEmptyLines",
                      [] { return manyModelLines().text + manyEmptyLines(); }},
        WholeFileCase{"OneModelThenEmptyLines", [] { return "a\t1\n" + manyEmptyLines(); }},
        WholeFileCase{"OnlyEmptyLines", manyEmptyLines},
        WholeFileCase{"EmptyLinesThenModels",
                      [] { return manyEmptyLines() + manyModelLines().text; }},
        WholeFileCase{"NoLineEndAtTheEnd", [] { return manyModelLines().text + "last\t12.5"; }},
        WholeFileCase{"OneLongLineAfterTheMiddle",
                      [] { return "a\t1\nb\t2\n" + std::string(1200 * 1024, 'x') + "\t3\n"; }},
        WholeFileCase{"AByteOrderMarkFirst",
                      [] { return "\xEF\xBB\xBF" + manyModelLines().text; }}),
    [](const testing::TestParamInfo<WholeFileCase>& info) { return info.param.what; });

} // namespace
} // namespace ostrel
