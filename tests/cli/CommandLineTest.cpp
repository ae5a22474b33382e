// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, ParsesCountFormatAndFile) {
    struct Case {
        Args args;
        std::optional<std::size_t> count;
        CommandLine::Format format;
    };
    const Case cases[] = {
        {{"m.txt"}, std::nullopt, CommandLine::Format::Text},
        {{"-n", "5", "m.txt"}, 5, CommandLine::Format::Text},
        {{"--count", "12", "-f", "tsv", "m.txt"}, 12, CommandLine::Format::Tsv},
        {{"m.txt", "--count=1000000", "--format=json"}, 1000000, CommandLine::Format::Json},
        {{"--format", "text", "m.txt"}, std::nullopt, CommandLine::Format::Text},
        {{"-f", "markdown", "m.txt"}, std::nullopt, CommandLine::Format::Markdown},
        {{"--format=latex", "m.txt"}, std::nullopt, CommandLine::Format::Latex},
        {{"m.txt", "-f", "svg"}, std::nullopt, CommandLine::Format::Svg},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto line = CommandLine::parse(c.args, error);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(line->action, CommandLine::Action::Report);
        EXPECT_EQ(line->count, c.count);
        EXPECT_EQ(line->format, c.format);
        EXPECT_EQ(line->file, "m.txt");
    }
}

TEST(CommandLine, SortAndConfidenceLevel) {
    struct Case {
        Args args;
        bool sort;
        std::optional<double> level;
        CommandLine::Format format;
    };
    const Case cases[] = {
        {{"m.txt"}, false, std::nullopt, CommandLine::Format::Text},
        {{"--sort", "m.txt"}, true, std::nullopt, CommandLine::Format::Text},
        {{"--confidence", "0.95", "m.txt"}, true, 0.95, CommandLine::Format::Text},
        {{"m.txt", "--confidence=.5", "-f", "csv"}, true, 0.5, CommandLine::Format::Csv},
        {{"--sort", "--confidence", "1e-3", "--format=csv", "m.txt"},
         true,
         0.001,
         CommandLine::Format::Csv},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto line = CommandLine::parse(c.args, error);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(line->sort, c.sort) << testing::PrintToString(c.args);
        EXPECT_EQ(line->confidenceLevel, c.level) << testing::PrintToString(c.args);
        EXPECT_EQ(line->format, c.format) << testing::PrintToString(c.args);
    }
}

TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    std::string error;
    EXPECT_EQ(CommandLine::parse({"-h"}, error)->action, CommandLine::Action::Help);
    EXPECT_EQ(CommandLine::parse({"m.txt", "--help"}, error)->action, CommandLine::Action::Help);
    EXPECT_EQ(CommandLine::parse({"--version"}, error)->action, CommandLine::Action::Version);
}

TEST(CommandLine, UsageErrors) {
    const Args cases[] = {
        {},
        {"-n", "1", "m.txt"},
        {"-n", "0", "m.txt"},
        {"-n", "-5", "m.txt"},
        {"-n", "5x", "m.txt"},
        {"--count=", "m.txt"},
        {"m.txt", "-n"},
        {"-f", "xml", "m.txt"},
        {"--bogus", "m.txt"},
        {"a.txt", "b.txt"},
        {"--confidence", "0", "m.txt"},
        {"--confidence", "1", "m.txt"},
        {"--confidence", "1.5", "m.txt"},
        {"--confidence", "-0.5", "m.txt"},
        {"--confidence", "95%", "m.txt"},
        {"--confidence", "nan", "m.txt"},
        {"--confidence", "inf", "m.txt"},
        {"--confidence=", "m.txt"},
        {"m.txt", "--confidence"},
        {"--sort=yes", "m.txt"},
        {"-f", "CSV", "m.txt"},
    };
    for (const Args& args : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(args, error)) << testing::PrintToString(args);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace ostrel
