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
        {"--criterion", "dic", "m.txt"},
        {"--criterion", "AICc", "--sample-size", "20", "m.txt"},
        {"--criterion", "aicc", "m.txt"},
        {"--criterion", "bic", "m.txt"},
        {"--criterion", "qaicc", "--sample-size", "20", "m.txt"},
        {"--criterion", "qaic", "m.txt"},
        {"--criterion", "aicc", "--sample-size", "0", "m.txt"},
        {"--criterion", "aicc", "--sample-size", "20.5", "m.txt"},
        {"--criterion", "aicc", "--sample-size", "-3", "m.txt"},
        {"--criterion", "aicc", "--sample-size", "4503599627370497", "m.txt"},
        {"--criterion", "qaic", "--c-hat", "0.99", "m.txt"},
        {"--criterion", "qaic", "--c-hat", "inf", "m.txt"},
        {"--criterion", "qaic", "--c-hat", "nan", "m.txt"},
        {"--sample-size", "20", "m.txt"},
        {"--criterion", "qaic", "--c-hat", "2", "--sample-size", "20", "m.txt"},
        {"--criterion", "aicc", "--sample-size", "20", "--c-hat", "2", "m.txt"},
        {"--criterion", "aicc", "--sample-size", "20", "--label", "BIC", "m.txt"},
        {"--label", "B IC", "m.txt"},
        {"--label", "2nd", "m.txt"},
        {"--k-column", "3", "m.txt"},
        {"--aic-column", "AIC", "m.txt"},
        {"--aic-column", "0", "--header", "m.txt"},
    };
    for (const Args& args : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(args, error)) << testing::PrintToString(args);
        EXPECT_FALSE(error.empty());
    }
}

// The new options reach the layout: the criterion with its n and c-hat, the label, the columns.
TEST(CommandLine, CriterionAndColumns) {
    std::string error;
    const auto line = CommandLine::parse({"--criterion", "qaicc", "--sample-size=120", "--c-hat",
                                          "1.8", "--header", "--name-column", "model",
                                          "--aic-column", "4", "--k-column", "df", "m.txt"},
                                         error);
    ASSERT_TRUE(line) << error;
    const ColumnLayout layout = line->columns();
    EXPECT_EQ(layout.criterion.kind(), Criterion::Kind::Qaicc);
    EXPECT_EQ(layout.criterion.sampleSize(), 120.0);
    EXPECT_EQ(layout.criterion.observationsBeyondK(), 2); // c-hat > 1 counts as a parameter
    EXPECT_TRUE(layout.header);
    EXPECT_EQ(layout.nameColumn, (ColumnChoice{0, "model"}));
    EXPECT_EQ(layout.aicColumn, (ColumnChoice{4, ""}));
    EXPECT_EQ(layout.kColumn, (ColumnChoice{0, "df"}));

    // The help lists the columns by the keys of a table, never a mark.
    const std::string help = CommandLine::usage();
    EXPECT_EQ(help.find('{'), std::string::npos);
    EXPECT_NE(help.find("\n  delta_aic "), std::string::npos);
    EXPECT_NE(help.find("\n  C "), std::string::npos);

    const auto labelled = CommandLine::parse({"--label", "WAIC", "m.txt"}, error);
    ASSERT_TRUE(labelled) << error;
    EXPECT_EQ(labelled->columns().criterion.key(), "waic");
    EXPECT_FALSE(labelled->columns().readsK());
}

} // namespace
} // namespace ostrel
