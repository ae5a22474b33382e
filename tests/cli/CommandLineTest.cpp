// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "text/Utf8Text.h"

#include <gtest/gtest.h>
#include <sstream>

namespace ostrel {
namespace {

using Args = std::vector<std::string>;

// Options may come before or after the file, and each takes its value either as the next argument
// or after "=", as the fourth case shows with the file first and then --count=1000000.
TEST(CommandLine, ParsesCountFormatAndFile) {
    struct Case {
        Args args;
        // An empty optional means no -n or --count was given: the parser leaves the count unset
        // rather than filling in a default, as the first and fifth cases expect.
        std::optional<std::size_t> count;
        CommandLine::Format format;
    };
    // Every case names the file "m.txt", and the loop checks that name on each parsed line, so a
    // new case must use the same name or the check below must change.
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
        // ASSERT rather than EXPECT, because the lines below dereference line, which would be
        // undefined on a refused parse; the parser's error text is printed instead.
        ASSERT_TRUE(line) << error;
        // None of these argument lists holds -h, --help or --version, so each must parse to the
        // Report action.
        EXPECT_EQ(line->action, CommandLine::Action::Report);
        EXPECT_EQ(line->count, c.count);
        EXPECT_EQ(line->format, c.format);
        EXPECT_EQ(line->file, "m.txt");
    }
}

// --confidence turns sorting on by itself: the third and fourth cases expect sort to be true with
// no --sort given, while --sort alone leaves the level empty.
TEST(CommandLine, SortAndConfidenceLevel) {
    struct Case {
        Args args;
        bool sort;
        // Levels are compared exactly. Parsing "0.95", ".5" and "1e-3" must give the same doubles
        // as the literals 0.95, 0.5 and 0.001, which holds when both are the nearest double to the
        // decimal.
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
        // Each expectation is labelled with the argument vector, because all the cases run in one
        // test and a failure would otherwise not say which case failed.
        EXPECT_EQ(line->sort, c.sort) << testing::PrintToString(c.args);
        EXPECT_EQ(line->confidenceLevel, c.level) << testing::PrintToString(c.args);
        EXPECT_EQ(line->format, c.format) << testing::PrintToString(c.args);
    }
}

// The result of parse is dereferenced without a check, so these calls must be accepted. The second
// call shows that --help wins even after a file name.
TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    std::string error;
    EXPECT_EQ(CommandLine::parse({"-h"}, error)->action, CommandLine::Action::Help);
    EXPECT_EQ(CommandLine::parse({"m.txt", "--help"}, error)->action, CommandLine::Action::Help);
    EXPECT_EQ(CommandLine::parse({"--version"}, error)->action, CommandLine::Action::Version);
}

// Each refusal names what is wrong, so a user can mend the command.
TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
    // Common start of the count message. Each case appends the refused value in quotes, so "-n 1"
    // expects this text followed by "\"1\"".
    const std::string count = "the count must be a whole number of at least 2, not ";
    const std::string level = "the confidence level must be a number between 0 and 1, such as "
                              "0.95, not ";
    const std::string format = "unknown format ";
    const std::string formats = " (use text, tsv, csv, json, markdown, latex or svg)";
    const struct {
        Args args;
        // The whole message must match, so any change to the parser's wording must be made in
        // these strings too.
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
    // Each case must be refused with exactly its message. The empty argument list is refused with
    // "no file given" before any option is looked at.
    for (const auto& c : cases) {
        std::string error;
        // A refusal is an empty result, tested through the optional's boolean conversion, with the
        // reason left in error.
        EXPECT_FALSE(CommandLine::parse(c.args, error)) << testing::PrintToString(c.args);
        EXPECT_EQ(error, c.error) << testing::PrintToString(c.args);
    }
}

// The criterion options name what they lack or what is wrong with their value.
TEST(CommandLine, CriterionUsageErrorsSayWhatIsWrong) {
    const std::string criteria = " (use aic, aicc, bic, qaic or qaicc)";
    // The upper bound 4503599627370496 equals 2^52; the case with 4503599627370497, one above it,
    // is refused.
    const std::string n = "the sample size must be a whole number from 1 to 4503599627370496, not ";
    const std::string cHat = "c-hat must be a number of at least 1, such as 1.8, not ";
    // The "needs" texts follow the criterion option as typed: aicc and bic lack n here, while qaic
    // and qaicc lack c-hat. qaicc is refused for c-hat even when --sample-size is given.
    const std::string needsN = " needs the sample size n: add --sample-size N or --n-column C";
    const std::string needsCHat = " needs the overdispersion factor: add --c-hat C (1 for none)";
    const struct {
        Args args;
        std::string error;
    } cases[] = {
        {{"--criterion", "dic", "m.txt"}, "unknown criterion \"dic\"" + criteria},
        {{"--criterion", "AlCc", "--sample-size", "20", "m.txt"},
         "unknown criterion \"AlCc\"" + criteria},
        {{"--criterion", "aicc", "m.txt"}, "--criterion aicc" + needsN},
        {{"--criterion", "bic", "m.txt"}, "--criterion bic" + needsN},
        {{"--criterion", "qaicc", "--sample-size", "20", "m.txt"}, "--criterion qaicc" + needsCHat},
        {{"--criterion", "qaic", "m.txt"}, "--criterion qaic" + needsCHat},
        {{"--criterion", "aicc", "--sample-size", "0", "m.txt"}, n + "\"0\""},
        {{"--criterion", "aicc", "--sample-size", "20.5", "m.txt"}, n + "\"20.5\""},
        {{"--criterion", "aicc", "--sample-size", "-3", "m.txt"}, n + "\"-3\""},
        {{"--criterion", "aicc", "--sample-size", "4503599627370497", "m.txt"},
         n + "\"4503599627370497\""},
        {{"--criterion", "qaic", "--c-hat", "0.99", "m.txt"}, cHat + "\"0.99\""},
        {{"--criterion", "qaic", "--c-hat", "inf", "m.txt"}, cHat + "\"inf\""},
        {{"--criterion", "qaic", "--c-hat", "nan", "m.txt"}, cHat + "\"nan\""},
        {{"--criterion", "aicc", "--sample-size", "20", "--c-hat", "2", "m.txt"},
         "--c-hat is used only by --criterion qaic and qaicc"},
        {{"--criterion", "aicc", "--sample-size", "20", "--label", "BIC", "m.txt"},
         "--label names values ranked as they are, so it cannot go with --criterion aicc"},
        {{"--label", "2nd", "m.txt"},
         "a label is a letter followed by at most 15 letters, digits "
         "or underscores, such as BIC, not \"2nd\""},
        {{"--label", "weight", "m.txt"},
         "--label weight would name the values as the column weight is named: choose another "
         "name"},
        {{"--loglik-column", "2", "--aic-column", "3", "m.txt"},
         "--loglik-column is read in place of the AIC, so it cannot go with --aic-column"},
        {{"--loglik-column", "2", "--label", "BIC", "m.txt"},
         "--label names values ranked as they are, so it cannot go with --loglik-column"},
        {{"--n-column", "4", "--sample-size", "20", "m.txt"},
         "--n-column gives each model's n, so it cannot go with --sample-size"},
        {{"--n-column", "nobs", "m.txt"},
         "the column \"nobs\" is named, which needs --header; without it give its number"},
        {{"--loglik-column", "logLik", "m.txt"},
         "the column \"logLik\" is named, which needs --header; without it give its number"},
        {{"--aic-column", "AIC", "m.txt"},
         "the column \"AIC\" is named, which needs --header; without it give its number"},
        {{"--aic-column", "0", "--header", "m.txt"},
         "a column is a number counted from 1 or, with --header, a name, not \"0\""},
    };
    // The second case spells the name with a lowercase l, so it is refused as unknown even though
    // criteria are read in any letter case.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, error)) << testing::PrintToString(c.args);
        EXPECT_EQ(error, c.error) << testing::PrintToString(c.args);
    }
}

// A criterion is named in any letter case, and --sample-size goes with every criterion, so that
// one command line serves a loop over them; only the criteria that need n are given it.
TEST(CommandLine, CriterionInAnyCaseAndSampleSizeWithEvery) {
    // For the criteria that take no n (Aic and Qaic), sampleSize() is expected to be 0 even though
    // --sample-size 20 is given; only Aicc, Bic and Qaicc keep the 20.
    const struct {
        Args args;
        Criterion::Kind kind;
        double sampleSize;
    } cases[] = {
        {{"--criterion", "AICc", "--sample-size", "20", "m.txt"}, Criterion::Kind::Aicc, 20.0},
        {{"--criterion=BIC", "--sample-size", "20", "m.txt"}, Criterion::Kind::Bic, 20.0},
        {{"--criterion", "QAICc", "--c-hat", "2", "--sample-size=20", "m.txt"},
         Criterion::Kind::Qaicc,
         20.0},
        {{"--sample-size", "20", "m.txt"}, Criterion::Kind::Aic, 0.0},
        {{"--criterion", "AIC", "--sample-size", "20", "m.txt"}, Criterion::Kind::Aic, 0.0},
        {{"--criterion", "QAIC", "--c-hat", "2", "--sample-size", "20", "m.txt"},
         Criterion::Kind::Qaic,
         0.0},
    };
    // A case with no --criterion expects Kind::Aic, so the AIC is the kind the parser picks by
    // default.
    for (const auto& c : cases) {
        std::string error;
        const auto line = CommandLine::parse(c.args, error);
        ASSERT_TRUE(line) << testing::PrintToString(c.args) << ": " << error;
        // columns() builds the layout from the parsed options, and the criterion is taken from it
        // by value.
        const Criterion criterion = line->columns().criterion;
        EXPECT_EQ(criterion.kind(), c.kind) << testing::PrintToString(c.args);
        // The sample size is compared exactly as a double, so "20" and "--sample-size=20" must
        // both give exactly 20.0.
        EXPECT_EQ(criterion.sampleSize(), c.sampleSize) << testing::PrintToString(c.args);
    }
    // With --label and no --criterion, key() is the label in lower case ("BIC" gives "bic"), and
    // --sample-size is still accepted beside it.
    std::string error;
    const auto labelled =
        CommandLine::parse({"--label", "BIC", "--sample-size", "20", "m.txt"}, error);
    ASSERT_TRUE(labelled) << error;
    EXPECT_EQ(labelled->columns().criterion.key(), "bic");
}

// title, top and weightAxis stay empty unless given. "--title=" gives an empty string, not
// nullopt, so an empty value is kept apart from a missing one.
TEST(CommandLine, ChartOptions) {
    struct Case {
        Args args;
        std::optional<std::string> title;
        std::optional<std::size_t> top;
        // "fit" selects WeightAxis::Fitted and "full" selects WeightAxis::Full; any other word is
        // refused in the next test.
        std::optional<CommandLine::WeightAxis> axis;
    };
    const Case cases[] = {
        {{"-f", "svg", "m.txt"}, std::nullopt, std::nullopt, std::nullopt},
        {{"-f", "svg", "--title", "Support for the models", "m.txt"},
         "Support for the models",
         std::nullopt,
         std::nullopt},
        {{"-f", "svg", "--title=", "m.txt"}, "", std::nullopt, std::nullopt},
        {{"-f", "svg", "--top", "1", "m.txt"}, std::nullopt, 1, std::nullopt},
        {{"--top=99", "-f", "svg", "m.txt"}, std::nullopt, 99, std::nullopt},
        {{"-f", "svg", "--weight-axis", "fit", "m.txt"},
         std::nullopt,
         std::nullopt,
         CommandLine::WeightAxis::Fitted},
        {{"-f", "svg", "--weight-axis=full", "--top", "10", "--title", "T", "m.txt"},
         "T",
         10,
         CommandLine::WeightAxis::Full},
    };
    // Every case includes -f svg, because the chart options are refused with other formats, as the
    // next test shows.
    for (const Case& c : cases) {
        std::string error;
        const auto line = CommandLine::parse(c.args, error);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(line->title, c.title) << testing::PrintToString(c.args);
        EXPECT_EQ(line->top, c.top) << testing::PrintToString(c.args);
        EXPECT_EQ(line->weightAxis, c.axis) << testing::PrintToString(c.args);
    }
}

// --top accepts whole numbers from 1 to 99, so 0, 100, "ten" and "5.5" are refused. --title and
// --weight-axis are refused without -f svg, whatever the other format.
TEST(CommandLine, ChartUsageErrorsSayWhatIsWrong) {
    const std::string top = "--top takes a whole number of models from 1 to 99, not ";
    const struct {
        Args args;
        std::string error;
    } cases[] = {
        {{"-f", "svg", "--top", "0", "m.txt"}, top + "\"0\""},
        {{"-f", "svg", "--top", "100", "m.txt"}, top + "\"100\""},
        {{"-f", "svg", "--top", "ten", "m.txt"}, top + "\"ten\""},
        {{"-f", "svg", "--top", "5.5", "m.txt"}, top + "\"5.5\""},
        {{"-f", "svg", "--weight-axis", "log", "m.txt"},
         "unknown weight axis \"log\" (use full or fit)"},
        {{"-f", "svg", "m.txt", "--title"}, "option --title needs a value"},
        {{"--title", "T", "m.txt"}, "--title is used only by -f svg"},
        {{"-f", "markdown", "--weight-axis", "full", "m.txt"},
         "--weight-axis is used only by -f svg"},
    };
    // error is declared inside the loop, so each case starts from an empty message and cannot pass
    // on a leftover from an earlier case.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, error)) << testing::PrintToString(c.args);
        EXPECT_EQ(error, c.error) << testing::PrintToString(c.args);
    }
}

// One command line sets the criterion, n, c-hat, the header and three column choices;
// "--sample-size=120" and the spaced options are read alike.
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
    // A ColumnChoice pairs a number with a name. A name leaves the number 0, as "model" and "df"
    // show, and a number leaves the name empty, as aicColumn 4 shows.
    EXPECT_EQ(layout.nameColumn, (ColumnChoice{0, "model"}));
    EXPECT_EQ(layout.aicColumn, (ColumnChoice{4, ""}));
    EXPECT_EQ(layout.kColumn, (ColumnChoice{0, "df"}));

    // The help lists the columns by the keys of a table, never a mark.
    const std::string help = CommandLine::usage();
    EXPECT_EQ(help.find('{'), std::string::npos);
    // Each key is searched for with a newline and two spaces before it and a space after it, so it
    // must start its own indented line in the help, not just appear in running text.
    EXPECT_NE(help.find("\n  delta_aic "), std::string::npos);
    EXPECT_NE(help.find("\n  C "), std::string::npos);

    // --label alone is accepted without --header or a criterion: the key is the label in lower
    // case, and the layout is expected not to read K.
    const auto labelled = CommandLine::parse({"--label", "WAIC", "m.txt"}, error);
    ASSERT_TRUE(labelled) << error;
    EXPECT_EQ(labelled->columns().criterion.key(), "waic");
    EXPECT_FALSE(labelled->columns().readsK());
}

// --average and --importance: the columns they read, and the options that refine them.
TEST(CommandLine, AveragesAndImportance) {
    // Two --average pairs are given, one by column names and one by numbers in the "=" form. The
    // names are allowed only because --header is present, as the refusal tests below show.
    std::string error;
    const auto line = CommandLine::parse(
        {"--header", "--average", "b_age=se_age", "--average=4=5", "--se-formula", "old",
         "--ci-level", "0.9", "--importance", "--terms-column", "terms", "-f", "json", "m.txt"},
        error);
    ASSERT_TRUE(line) << error;
    // infers() is true here with --average and --importance, and false for a bare file, as the
    // last line of this test checks.
    EXPECT_TRUE(line->infers());
    const ColumnLayout layout = line->columns();
    // numberColumns holds the estimate and then the standard error of each --average, in the order
    // given. Each carries a description of its role, such as "the estimate of --average 4=5".
    EXPECT_EQ(
        layout.numberColumns,
        (std::vector<ChosenColumn>{{{0, "b_age"}, "the estimate of --average b_age=se_age"},
                                   {{0, "se_age"}, "the standard error of --average b_age=se_age"},
                                   {{4, ""}, "the estimate of --average 4=5"},
                                   {{5, ""}, "the standard error of --average 4=5"}}));
    EXPECT_EQ(layout.textColumn, (ChosenColumn{{0, "terms"}, "the terms (--terms-column)"}));
    EXPECT_EQ(line->averagingOptions().formula, StandardErrorFormula::Old);
    EXPECT_EQ(line->averagingOptions().level, 0.9);

    // With no --se-formula or --ci-level, the defaults are the Revised formula and a level of
    // 0.95. With no --terms-column, textColumn is empty.
    const auto plain = CommandLine::parse({"--average", "3=4", "m.txt"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->averagingOptions().formula, StandardErrorFormula::Revised);
    EXPECT_EQ(plain->averagingOptions().level, 0.95);
    EXPECT_FALSE(plain->columns().textColumn);
    // The lone file name must parse, since the result is dereferenced unchecked.
    EXPECT_FALSE(CommandLine::parse({"m.txt"}, error)->infers());
}

TEST(CommandLine, AveragingUsageErrorsSayWhatIsWrong) {
    // A pair needs both sides and columns counted from 1, so "3", "3=", "=4" and "0=4" are all
    // refused with the refused text quoted.
    const std::string pair = "--average takes the estimate's column and its standard error's as "
                             "EST=SE, each a number counted from 1 or, with --header, a name, not ";
    const std::string level = "the level of the limits must be a number between 0 and 1, such "
                              "as 0.95, not ";
    const struct {
        Args args;
        std::string error;
    } cases[] = {
        {{"--average", "3", "m.txt"}, pair + "\"3\""},
        {{"--average", "3=", "m.txt"}, pair + "\"3=\""},
        {{"--average", "=4", "m.txt"}, pair + "\"=4\""},
        {{"--average", "0=4", "m.txt"}, pair + "\"0=4\""},
        {{"--average", "3=4", "--se-formula", "new", "m.txt"},
         "unknown standard error formula \"new\" (use revised or old)"},
        {{"--average", "3=4", "--ci-level", "95", "m.txt"}, level + "\"95\""},
        {{"--average", "3=4", "--ci-level", "0", "m.txt"}, level + "\"0\""},
        {{"--average", "3=4", "-f", "svg", "m.txt"},
         "--average and --importance write tables, not the chart: use another format than svg"},
        {{"--importance", "--terms-column", "3", "-f", "svg", "m.txt"},
         "--average and --importance write tables, not the chart: use another format than svg"},
        {{"--average", "3=4", "--sort", "m.txt"}, "--sort is used only by the model table"},
        {{"--importance", "--terms-column", "3", "--confidence", "0.9", "m.txt"},
         "--confidence is used only by the model table"},
        {{"--average", "3=4", "--top", "2", "m.txt"},
         "--top is used only by the model table and --importance"},
        // The sums of weights of a TSV join the averages' rows, which have no order of merit.
        {{"--average", "3=4", "--importance", "--top", "2", "-f", "tsv", "m.txt"},
         "--top is used only by the model table and --importance"},
        {{"--se-formula", "old", "m.txt"}, "--se-formula is used only by --average"},
        {{"--importance", "--ci-level", "0.9", "--terms-column", "3", "m.txt"},
         "--ci-level is used only by --average"},
        {{"--terms-column", "3", "m.txt"}, "--terms-column is used only by --importance"},
        {{"--importance", "m.txt"},
         "--importance needs each model's terms: add --terms-column C, or --average EST=SE"},
        {{"--average", "b=se", "m.txt"},
         "the column \"b\" is named, which needs --header; without it give its number"},
        {{"--average", "3=se", "m.txt"},
         "the column \"se\" is named, which needs --header; without it give its number"},
        {{"--importance", "--terms-column", "terms", "m.txt"},
         "the column \"terms\" is named, which needs --header; without it give its number"},
    };
    // These refusals depend on context: options that only the model table, the chart or --average
    // use are refused when the other tables are asked for, and --importance needs terms from a
    // column or from --average.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::parse(c.args, error)) << testing::PrintToString(c.args);
        EXPECT_EQ(error, c.error) << testing::PrintToString(c.args);
    }
}

// --help is read in a terminal of 80 columns: no line, its tabs set at every eighth column as a
// terminal sets them, runs past the 80th.
TEST(CommandLine, HelpFitsEightyColumns) {
    // Tab stops are set every 8 columns, as in a terminal; the loop below measures each line the
    // same way.
    constexpr std::size_t kColumns = 80;
    std::istringstream help(CommandLine::usage());
    std::size_t lines = 0;
    for (std::string line; std::getline(help, line); ++lines) {
        std::size_t column = 0;
        // The line is walked one code point at a time, not one byte, so a multibyte UTF-8
        // character such as a Greek letter counts as one column.
        for (std::size_t pos = 0; pos < line.size();) {
            const Utf8Text::CodePoint c = Utf8Text::codePointAt(line, pos);
            // A tab jumps to the next multiple of 8: from column 5 it lands on 8, and from column
            // 8 on 16.
            column = c.value == '\t' ? (column / 8 + 1) * 8 : column + 1;
            pos += c.bytes;
        }
        // lines counts the lines already finished, starting from 0, so lines + 1 is the 1-based
        // number of the current line.
        EXPECT_LE(column, kColumns) << "line " << lines + 1 << ": " << line;
    }
    // More than 20 lines are required, so an empty or cut-short usage text cannot pass the width
    // check unnoticed.
    EXPECT_GT(lines, 20u);
}

} // namespace
} // namespace ostrel
