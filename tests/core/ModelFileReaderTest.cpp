// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ModelFileReader.h"

#include "FixedThreads.h"
#include "ScratchFolder.h"
#include "messages/Messages.h"
#include "model/Statistics.h"

#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>
#include <stop_token>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <variant>
#include <vector>

namespace ostrel {
namespace {

namespace fs = std::filesystem;

using ThreadedModelFileReaderTest = test::ScratchFolder;
using Options = ModelFileReader::Options;

// The message of a refused read, or nothing when the models were read.
std::optional<std::string> messageOf(const ModelFileReader::Result& result) {
    if (const auto* failure = std::get_if<ModelFileReader::Failure>(&result))
        return failure->message;
    return std::nullopt;
}

TEST_F(ThreadedModelFileReaderTest, ReadsTheWorkedExample) {
    const auto result = ModelFileReader::read(fs::path(OSTREL_EXAMPLES_DIR) / "worked-example.txt",
                                              Options{.count = 5});
    ASSERT_FALSE(messageOf(result)) << *messageOf(result);
    const ModelSet& set = std::get<ModelSet>(result);
    ASSERT_EQ(set.count(), 5u);
    EXPECT_EQ(set.name(4), "C1");
    EXPECT_EQ(set.aic(4), 214.0);
}

TEST_F(ThreadedModelFileReaderTest, EveryLineWithoutACount) {
    const auto result = ModelFileReader::read(write("m.txt", "a\t1\nb\t2\nc\t3\n\n"), Options{});
    ASSERT_FALSE(messageOf(result));
    EXPECT_EQ(std::get<ModelSet>(result).count(), 3u);
}

TEST_F(ThreadedModelFileReaderTest, ReadsAStreamUnderItsName) {
    std::istringstream stream("a\t1\nb\t2\n");
    const auto result =
        ModelFileReader::read(ModelFileReader::OpenStream{stream, "standard input"}, Options{});
    ASSERT_FALSE(messageOf(result));
    EXPECT_EQ(std::get<ModelSet>(result).count(), 2u);
    std::istringstream shortStream("a\t1\n");
    EXPECT_EQ(messageOf(ModelFileReader::read(
                  ModelFileReader::OpenStream{shortStream, "standard input"}, Options{.count = 2})),
              "standard input: Line 2 is missing: the file ends before the number of models. "
              "Check the data.");
}

TEST_F(ThreadedModelFileReaderTest, RefusalsNameTheFileAndTheLine) {
    EXPECT_EQ(
        messageOf(ModelFileReader::read(write("short.txt", "a\t1\nb\t2\n"), Options{.count = 5})),
        "short.txt: Line 3 is missing: the file ends before the number of models. Check "
        "the data.");
    EXPECT_EQ(messageOf(ModelFileReader::read(write("header.txt", "Model\tAIC\na\t1\n"),
                                              Options{.count = 2})),
              "header.txt: Line 1 holds no AIC value (\"AIC\"). Check the data.");
}

TEST_F(ThreadedModelFileReaderTest, FilesThatCannotBeOpenedGiveAReason) {
    EXPECT_EQ(messageOf(ModelFileReader::read(dir_ / "absent.txt", Options{.count = 2})),
              "Cannot open \"absent.txt\": No such file or directory.");
    EXPECT_EQ(messageOf(ModelFileReader::read(dir_, Options{.count = 2})),
              "Cannot open \"" + dir_.filename().string() + "\": it is a folder, not a file.");
}

#ifndef _WIN32
TEST_F(ThreadedModelFileReaderTest, AFileWithoutReadPermissionGivesTheReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permissions";
    const fs::path locked = write("locked.txt", "a\t1\nb\t2\n");
    fs::permissions(locked, fs::perms::none);
    EXPECT_EQ(messageOf(ModelFileReader::read(locked, Options{.count = 2})),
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
    const Options window{.count = 2, .regularFilesOnly = true};
    EXPECT_EQ(messageOf(ModelFileReader::read(pipe, window)),
              "Cannot open \"pipe.txt\"" + notRegular);
    EXPECT_EQ(messageOf(ModelFileReader::read("/dev/null", window)),
              "Cannot open \"null\"" + notRegular);
    EXPECT_EQ(messageOf(ModelFileReader::read(dir_, window)),
              "Cannot open \"" + dir_.filename().string() + "\": it is a folder, not a file.");
    EXPECT_EQ(messageOf(ModelFileReader::read(dir_ / "absent.txt", window)),
              "Cannot open \"absent.txt\": No such file or directory.");
    const auto linked = ModelFileReader::read(link, window);
    ASSERT_FALSE(messageOf(linked));
    EXPECT_EQ(std::get<ModelSet>(linked).count(), 2u);
}
#endif

TEST_F(ThreadedModelFileReaderTest, BinaryFilesAreRefusedNotCrashedOn) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>((i * 7919) % 256);
    const auto message = messageOf(ModelFileReader::read(write("data.bin", bytes), Options{}));
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("data.bin: Line "), std::string::npos) << *message;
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
    const Options options{.columns = columns};
    std::optional<ModelFileReader::Result> fast;
    {
        const test::FixedThreads twoThreads(2);
        fast = ModelFileReader::read(file, options);
    }
    std::ifstream stream(file, std::ios::binary);
    auto slow = ModelFileReader::read(
        ModelFileReader::OpenStream{stream, ModelFileReader::displayName(file)}, options);
    ASSERT_EQ(messageOf(*fast), messageOf(slow));
    if (messageOf(slow))
        return;
    ModelSet halves = std::get<ModelSet>(std::move(*fast));
    ModelSet onePass = std::get<ModelSet>(std::move(slow));
    ASSERT_EQ(halves.count(), onePass.count());
    ASSERT_EQ(halves.hasK(), onePass.hasK());
    const std::optional<Statistics> halvesFigures = Statistics::compute(halves, columns.criterion);
    const std::optional<Statistics> onePassFigures =
        Statistics::compute(onePass, columns.criterion);
    ASSERT_TRUE(halvesFigures);
    ASSERT_TRUE(onePassFigures);
    for (std::size_t i = 0; i < onePass.count(); ++i) {
        ASSERT_EQ(halves.name(i), onePass.name(i)) << i;
        ASSERT_EQ(halves.aic(i), onePass.aic(i)) << i;
        ASSERT_EQ(halves.k(i), onePass.k(i)) << i;
        ASSERT_EQ(halvesFigures->model(halves, i).delta, onePassFigures->model(onePass, i).delta)
            << i;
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

#ifndef _WIN32
// A model-set file of `models` lines whose names start with `prefix`.
std::string versionText(const std::string& prefix, std::size_t models,
                        const std::string& suffix = "") {
    std::string text;
    for (std::size_t i = 0; i < models; ++i)
        text += prefix + std::to_string(i) + suffix + "\t" + std::to_string((i * 7919) % 10'007) +
                ".5\n";
    return text;
}

// Whether `set` holds the models of `version`, each under its name with its value.
testing::AssertionResult sameModels(const ModelSet& set, const ModelSet& version) {
    if (set.count() != version.count())
        return testing::AssertionFailure() << set.count() << " models, not " << version.count();
    for (std::size_t i = 0; i < set.count(); ++i)
        if (set.name(i) != version.name(i) || set.aic(i) != version.aic(i))
            return testing::AssertionFailure() << "model " << i << " is another, named "
                                               << std::string(set.name(i)).substr(0, 16);
    return testing::AssertionSuccess();
}

// A file replaced under its name (written anew, then renamed over it) and cut short in place,
// over and over while it is read in halves: each read gives the models of one whole version of
// the file, or is refused as changed; never models partly of one version and partly of another.
// (Windows does not rename over a file that is open.)
TEST_F(ThreadedModelFileReaderTest, AFileChangedWhileReadIsReadWholeOrRefused) {
    const std::string older = versionText("old", 70'000);
    const std::string newer = versionText("new", 48'000);
    const std::size_t cut = older.find('\n', older.size() / 3) + 1;
    ASSERT_GE(older.size(), ModelFileReader::kSplitReadBytes);
    // Each version holds its own number of models, which tells which one a set must be.
    std::map<std::size_t, ModelSet> versions;
    for (const std::string& text : {older, newer, older.substr(0, cut)}) {
        std::istringstream stream(text);
        ModelSet set = std::get<ModelSet>(
            ModelFileReader::read(ModelFileReader::OpenStream{stream, "version"}, Options{}));
        const std::size_t count = set.count();
        versions.emplace(count, std::move(set));
    }
    ASSERT_EQ(versions.size(), 3u);

    const fs::path file = write("models.txt", older);
    const fs::path staged = dir_ / "staged.txt";
    const std::jthread changer([&](const std::stop_token& stop) {
        const auto replaceWith = [&](const std::string& text) {
            std::ofstream(staged, std::ios::binary) << text;
            std::error_code ignored;
            fs::rename(staged, file, ignored);
        };
        while (!stop.stop_requested()) {
            replaceWith(older);
            std::error_code ignored;
            fs::resize_file(file, cut, ignored);
            replaceWith(newer);
        }
    });

    const test::FixedThreads twoThreads(2);
    const std::string changed = "models.txt: " + messages::kChangedWhileRead.text();
    std::size_t refused = 0;
    for (int run = 0; run < 40; ++run) {
        const auto result = ModelFileReader::read(file, Options{.splitBytes = 0});
        if (const auto message = messageOf(result)) {
            ASSERT_EQ(*message, changed) << "run " << run;
            ++refused;
            continue;
        }
        const ModelSet& set = std::get<ModelSet>(result);
        const auto version = versions.find(set.count());
        ASSERT_NE(version, versions.end()) << "run " << run << " read " << set.count() << " models";
        ASSERT_TRUE(sameModels(set, version->second)) << "run " << run;
    }
    // The file changes all the time, so most reads are refused: none would mean none was tried.
    EXPECT_GT(refused, 0u);
}

// Waits, ten seconds at most, until `done` holds. It spins rather than sleeps: what follows
// the wait must start within the few milliseconds of a write.
template <typename Condition> bool waitUntil(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
        if (std::chrono::steady_clock::now() > deadline)
            return false;
    return true;
}

// A file rewritten in place, each time by one pwrite of the bytes of the other of two versions of
// the same size, as a program that saves over the file does. The write stamps the file's
// modification time as it starts, so a read that starts while the bytes are being copied sees
// neither its size nor its time change, while one half of it may read bytes before the write
// reaches them and the other after. Each read here starts just after a write has started: it
// gives the models of one whole version, or is refused as changed.
TEST_F(ThreadedModelFileReaderTest, AFileRewrittenInPlaceIsReadWholeOrRefused) {
    // Names as long as formulas of many terms: reading the file costs little more than copying
    // its bytes, as writing it does, which gives the write time to meet the read.
    std::string terms = " ~ x1";
    for (int term = 2; terms.size() < 1000; ++term)
        terms += " + x" + std::to_string(term);
    const std::array<std::string, 2> texts{versionText("a", 10'000, terms),
                                           versionText("b", 10'000, terms)};
    ASSERT_EQ(texts[0].size(), texts[1].size());
    std::array<ModelSet, 2> versions;
    for (std::size_t i = 0; i < 2; ++i) {
        std::istringstream stream(texts[i]);
        versions[i] = std::get<ModelSet>(
            ModelFileReader::read(ModelFileReader::OpenStream{stream, "version"}, Options{}));
    }
    const fs::path file = write("models.txt", texts[0]);
    const int descriptor = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);

    // The writer rewrites the file with the other version each time the reader asks, and pauses
    // until it asks again.
    std::atomic<int> asked = 0;
    std::atomic<int> started = 0;
    std::atomic<int> finished = 0;
    std::atomic<bool> wroteWhole = true;
    std::jthread writer([&](const std::stop_token& stop) {
        for (int write = 1; !stop.stop_requested();) {
            if (asked.load() < write) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            const std::string& text = texts[write % 2];
            started.store(write);
            if (::pwrite(descriptor, text.data(), text.size(), 0) !=
                static_cast<ssize_t>(text.size()))
                wroteWhole = false;
            finished.store(write++);
        }
    });

    const test::FixedThreads twoThreads(2);
    const std::string changed = "models.txt: " + messages::kChangedWhileRead.text();
    // A sanitizer makes each read many times slower: a tenth of the reads still meets the writes
    // there, and every other build makes them all.
    constexpr int kReads = OSTREL_SANITIZED ? 20 : 200;
    int duringAWrite = 0;
    for (int run = 1; run <= kReads; ++run) {
        asked.store(run);
        ASSERT_TRUE(waitUntil([&] { return started.load() == run; })) << "run " << run;
        duringAWrite += finished.load() < run ? 1 : 0;
        const auto result = ModelFileReader::read(file, Options{.splitBytes = 0});
        if (const auto message = messageOf(result)) {
            ASSERT_EQ(*message, changed) << "run " << run;
            continue;
        }
        const ModelSet& set = std::get<ModelSet>(result);
        const testing::AssertionResult likeTheFirst = sameModels(set, versions[0]);
        const testing::AssertionResult likeTheSecond = sameModels(set, versions[1]);
        ASSERT_TRUE(likeTheFirst || likeTheSecond)
            << "run " << run << ": " << likeTheFirst.message() << "; " << likeTheSecond.message();
    }
    writer.request_stop();
    writer.join();
    ::close(descriptor);
    EXPECT_TRUE(wroteWhole);
    // A read that started after the write had ended would try nothing.
    EXPECT_GT(duringAWrite, 0);
}
#endif

} // namespace
} // namespace ostrel
