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

// Each refusal names what is wrong, so a user can mend the command.
TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
    const std::string count = "the count must be a whole number of at least 2, not ";
    const std::string level = "the confidence level must be a number between 0 and 1, such as "
                              "0.95, not ";
    const std::string format = "unknown format ";
    const std::string formats = " (use text, tsv, csv or json)";
    const struct {
        Args args;
        std::string error;
    } cases[] = {
        {{}, "no file given"},
        {{"-n", "1", "m.txt"}, count + "\"1\""},
        {{"-n", "0", "m.txt"}, count + "\"0\""},
        {{"-n", "-5", "m.txt"}, count + "\"-5\""},
        {{"-n", "5x", "m.txt"}, count + "\"5x\""},
        {{"--count=", "m.txt"}, count + "\"\""},
        {{"m.txt", "-n"}, "option -n needs a value"},
        {{"-f", "xml", "m.txt"}, format + "\"xml\"" + formats},
        {{"-f", "CSV", "m.txt"}, format + "\"CSV\"" + formats},
        {{"--bogus", "m.txt"}, "unknown option --bogus"},
        {{"--sort=yes", "m.txt"}, "unknown option --sort=yes"},
        {{"a.txt", "b.txt"}, "only one file can be read"},
        {{"--confidence", "0", "m.txt"}, level + "\"0\""},
        {{"--confidence", "1", "m.txt"}, level + "\"1\""},
        {{"--confidence", "1.5", "m.txt"}, level + "\"1.5\""},
        {{"--confidence", "-0.5", "m.txt"}, level + "\"-0.5\""},
        {{"--confidence", "95%", "m.txt"}, level + "\"95%\""},
        {{"--confidence", "nan", "m.txt"}, level + "\"nan\""},
        {{"--confidence", "inf", "m.txt"}, level + "\"inf\""},
        {{"--confidence=", "m.txt"}, level + "\"\""},
        {{"m.txt", "--confidence"}, "option --confidence needs a value"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, error)) << testing::PrintToString(c.args);
        EXPECT_EQ(error, c.error) << testing::PrintToString(c.args);
    }
}

} // namespace
} // namespace ostrel
