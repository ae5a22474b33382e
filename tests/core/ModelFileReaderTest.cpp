// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelFileReader.h"

#include "ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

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

} // namespace
} // namespace ostrel
