// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace ostrel::test {

// A fresh folder per test, removed afterwards, for files the test writes.
class ScratchFolder : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps apart the folders of test programs running at once; within one
        // program the test's name, without its suite, names the folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("ostrel-test-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }

    void TearDown() override {
        std::error_code ignored;
        // Permissions are given back first, since a test may have taken them away and remove_all
        // could then fail.
        for (const auto& entry : std::filesystem::directory_iterator(dir_, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path file = dir_ / name;
        // Written in binary, so the bytes reach the file unchanged, line ends included; the stream
        // closes at the end of the statement.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

    std::filesystem::path dir_;
};

} // namespace ostrel::test
