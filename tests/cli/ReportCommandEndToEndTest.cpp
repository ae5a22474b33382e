// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real ostrel-report binary and checks its output streams and exit status.
#include "ScratchFolder.h"
#include "WorkedExampleReport.h"
#include "messages/Messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file whose data is refused: status 1, nothing on standard output, and the message on
// standard error naming the file and the line.
struct RefusedData {
    std::string bytes;
    std::string arguments;
    std::string message;
};

// A file read as a TSV table with some options: the status, the first two columns of the
// table, and standard error, whole.
struct TsvCase {
    std::string bytes;
    std::string arguments;
    int status;
    std::string out;
    std::string err;
};

class ReportCommandEndToEnd : public ostrel::test::ScratchFolder {
protected:
    CommandResult shell(const std::string& command) {
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        const std::string full = command + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(full.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    }

    CommandResult run(const std::string& arguments) {
        return shell(std::string("'") + OSTREL_REPORT_BINARY + "' " + arguments);
    }

    // Runs a shell script with $REPORT set to the program and $EXAMPLE to the worked example,
    // in the scratch folder. Standard output and error are caught unless the script redirects.
    CommandResult runScript(const std::string& script) {
        const fs::path file = write("script.sh", script);
        return shell("cd '" + dir_.string() + "' && REPORT='" + OSTREL_REPORT_BINARY +
                     "' EXAMPLE=" + example() + " sh '" + file.string() + "'");
    }

    void expectRefused(const RefusedData& c) {
        const fs::path file = write("m.txt", c.bytes);
        const CommandResult result = run(c.arguments + " '" + file.string() + "'");
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_TRUE(result.out.empty()) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }

    void expectTsv(const TsvCase& c) {
        const fs::path file = write("m.txt", c.bytes);
        const CommandResult result = run("-f tsv " + c.arguments + " '" + file.string() + "'");
        EXPECT_EQ(result.status, c.status) << c.arguments << "\n" << c.bytes;
        EXPECT_EQ(firstTwoColumns(result.out), c.out) << c.arguments << "\n" << c.bytes;
        EXPECT_EQ(result.err, c.err) << c.arguments << "\n" << c.bytes;
    }

    // The names and values of a TSV table: each line up to its second tab.
    static std::string firstTwoColumns(const std::string& table) {
        std::string columns;
        std::istringstream lines(table);
        for (std::string line; std::getline(lines, line);)
            columns += line.substr(0, line.find('\t', line.find('\t') + 1)) + "\n";
        return columns;
    }

    static std::string example(const std::string& name = "worked-example.txt") {
        return std::string("'") + OSTREL_EXAMPLES_DIR + "/" + name + "'";
    }
};

TEST_F(ReportCommandEndToEnd, TextReportMatchesTheWindowsReport) {
    const CommandResult result = run(example());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.err.empty());
    EXPECT_EQ(result.out, ostrel::test::workedExampleReportDatedAs(result.out));
}

TEST_F(ReportCommandEndToEnd, CountReadsOnlyTheFirstLines) {
    const CommandResult result = run("-n 2 -f tsv " + example());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "model\taic\tdelta_aic\tweight\tevidence_ratio\tlog10_evidence_ratio\n"
              "A1\t204\t2\t0.2689414213699951\t2.7182818284590455\t0.43429448190325176\n"
              "A2\t202\t0\t0.7310585786300049\t1\t0\n");
}

TEST_F(ReportCommandEndToEnd, JsonIsAnArrayOfModels) {
    const CommandResult result = run("--format json " + example());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.front(), '[');
    EXPECT_NE(result.out.find("{\"model\": \"C1\", \"aic\": 214, \"delta_aic\": 12"),
              std::string::npos);
}

// The options reach the writers: ranked rows, the added columns and the format's own form.
TEST_F(ReportCommandEndToEnd, RankedTablesInEveryFormat) {
    struct Case {
        std::string arguments;
        std::string start;
    };
    const Case cases[] = {
        {"--sort -f tsv",
         "model\taic\tdelta_aic\tweight\tevidence_ratio\tlog10_evidence_ratio\trank\t"
         "cumulative_weight\trelative_likelihood\nA2\t202\t0\t0.6093738418751871\t1\t0\t1\t"
         "0.6093738418751871\t1\nA1\t"},
        {"--confidence=0.9 --format csv",
         "model,aic,delta_aic,weight,evidence_ratio,log10_evidence_ratio,rank,cumulative_weight,"
         "in_confidence_set,relative_likelihood\r\nA2,202,0,0.6093738418751871,1,0,1,"
         "0.6093738418751871,true,1\r\nA1,"},
        {"-f json --confidence 0.5",
         "[\n  {\"model\": \"A2\", \"aic\": 202, \"delta_aic\": 0, \"weight\": 0.6093738418751871, "
         "\"evidence_ratio\": 1, \"log10_evidence_ratio\": 0, \"rank\": 1, \"cumulative_weight\": "
         "0.6093738418751871, \"in_confidence_set\": true, \"relative_likelihood\": 1},\n  "
         "{\"model\": \"A1\", "},
        {"-f csv", "model,aic,delta_aic,weight,evidence_ratio,log10_evidence_ratio\r\nA1,204,"},
    };
    for (const Case& c : cases) {
        const CommandResult result = run(c.arguments + " " + example());
        ASSERT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        EXPECT_TRUE(result.out.starts_with(c.start)) << c.arguments << ":\n" << result.out;
    }
}

// The formats for manuscripts: the options reach them, and the chart is ranked without --sort.
TEST_F(ReportCommandEndToEnd, MarkdownLatexAndTheChart) {
    struct Case {
        std::string arguments;
        std::string start;
    };
    const Case cases[] = {
        {"-f markdown", "| Model |    AIC | $\\mathrm{\\Delta AIC}$ | weight |\n"
                        "| :---- | -----: | --------------------: | -----: |\n"
                        "| A1    | 204.00 |                  2.00 |  0.224 |\n"},
        {"--sort -f markdown",
         "| Model |    AIC | $\\mathrm{\\Delta AIC}$ | weight | cum. weight |\n"},
        {"--confidence 0.9 --format=latex",
         "\\begin{tabular}{@{}lrrrrl@{}}\n\\toprule\nModel &    AIC & $\\Delta$AIC & weight & "
         "\\begin{tabular}[b]{@{}c@{}}cum.\\\\ weight\\end{tabular} & "
         "\\begin{tabular}[b]{@{}c@{}}in confidence\\\\ set\\end{tabular} \\\\\n\\midrule\n"
         "A2    & 202.00 &"},
        {"--sort --columns=model,rank,relative_likelihood --digits 1 -f markdown",
         "| Model | rank | relative likelihood |\n| :---- | ---: | ------------------: |\n"
         "| A2    |    1 |                1.00 |\n| A1    |    2 |                0.37 |\n"},
        {"--columns weight,model --digits=4 -f latex",
         "\\begin{tabular}{@{}rl@{}}\n\\toprule\n weight & Model \\\\\n\\midrule\n0.22418 & A1    "
         "\\\\\n"},
        {"--columns model,weight -f csv", "model,weight\r\nA1,0.2241761084135387\r\n"},
        {"-f svg", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "},
    };
    for (const Case& c : cases) {
        const CommandResult result = run(c.arguments + " " + example());
        ASSERT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        EXPECT_TRUE(result.err.empty()) << c.arguments;
        EXPECT_TRUE(result.out.starts_with(c.start)) << c.arguments << ":\n" << result.out;
    }
    const std::string svg = run("-f svg " + example()).out;
    EXPECT_NE(svg.find("<title>Akaike weights</title>"), std::string::npos);
    EXPECT_NE(svg.find(">worked-example.txt: 5 models, best first</text>"), std::string::npos);
    EXPECT_LT(svg.find(">A2</text>"), svg.find(">A1</text>"));
}

// Ranked by AICc, the tables for people head the criterion's columns with its name, and the
// chart's title names it.
TEST_F(ReportCommandEndToEnd, MarkdownAndTheChartNameTheCriterion) {
    const std::string options = "--criterion aicc --sample-size 20 ";
    const CommandResult markdown = run(options + "-f markdown " + example("worked-example-k.txt"));
    ASSERT_EQ(markdown.status, 0) << markdown.err;
    EXPECT_TRUE(markdown.out.starts_with("| Model |   K |   AICc | $\\mathrm{\\Delta AICc}$ | "
                                         "weight |\n"
                                         "| :---- | --: | -----: | ---------------------: | "
                                         "-----: |\n"
                                         "| A1    |   2 | 204.71 |                   0.00 |  "
                                         "0.646 |\n"))
        << markdown.out;
    const CommandResult chart = run(options + "-f svg " + example("worked-example-k.txt"));
    ASSERT_EQ(chart.status, 0) << chart.err;
    EXPECT_NE(chart.out.find("<title>AICc weights</title>"), std::string::npos);
    EXPECT_NE(chart.out.find(">worked-example-k.txt: 5 models, best first</text>"),
              std::string::npos);
    EXPECT_LT(chart.out.find(">A1</text>"), chart.out.find(">A2</text>"));
}

// The chart's own options reach it; the tables refuse them, but for --top, which keeps their
// best rows.
TEST_F(ReportCommandEndToEnd, ChartOptionsReachTheChart) {
    const CommandResult chart =
        run("--top 2 --title 'Two of five' --weight-axis fit -f svg " + example());
    ASSERT_EQ(chart.status, 0) << chart.err;
    EXPECT_NE(chart.out.find("<title>Two of five</title>"), std::string::npos);
    EXPECT_NE(chart.out.find(">3 models more</text>"), std::string::npos);
    EXPECT_NE(chart.out.find(">Akaike weight (axis ends at 0.8, not at 1)</text>"),
              std::string::npos);
    const CommandResult table = run("--title T -f tsv " + example());
    EXPECT_EQ(table.status, 2);
    EXPECT_TRUE(table.out.empty());
    EXPECT_NE(table.err.find("--title is used only by -f svg"), std::string::npos);
}

// The options that shape a table, against each table in each format that writes one: each is
// either honoured, changing what is written (and taking away what `gone` names), or refused as
// a usage error, never left unused.
TEST_F(ReportCommandEndToEnd, TableOptionsAreHonouredOrRefusedInEveryFormat) {
    const std::string models = example();
    const std::string averages = "--header --average b_age=se_age --average b_sex=se_sex " +
                                 example("averaging-example.tsv");
    const std::string importance =
        "--header --importance --terms-column terms " + example("averaging-example.tsv");
    const std::vector<std::string> formats = {"text", "tsv", "csv", "json", "markdown", "latex"};
    const std::vector<std::string> tables = {"tsv", "csv", "json", "markdown", "latex"};
    const std::vector<std::string> paper = {"markdown", "latex"};
    const std::vector<std::string> none;
    const struct {
        std::string table;
        std::string option;
        std::vector<std::string> honouredIn; // the other formats refuse it
        std::string gone;                    // written without the option, not with it
    } cases[] = {
        {models, "--columns model,weight", tables, "214"},
        {models, "--digits 0", paper, "0.609"},
        {models, "--top 1", formats, "A1"},
        {models, "--title T", none, ""},
        {models, "--confidence 0.9", formats, ""},
        {models, "--sort", formats, ""},
        {averages, "--columns parameter,estimate", tables, "upper"},
        {averages, "--digits 1", paper, "0.56"},
        {averages, "--top 1", none, ""},
        {averages, "--title T", none, ""},
        {averages, "--confidence 0.9", none, ""},
        {averages, "--sort", none, ""},
        {importance, "--columns term,sum_of_weights", tables, ""},
        {importance, "--digits 0", paper, "0.586"},
        {importance, "--top 1", formats, "sex"},
        {importance, "--title T", none, ""},
        {importance, "--confidence 0.9", none, ""},
        {importance, "--sort", none, ""},
    };
    for (const auto& c : cases)
        for (const std::string& format : formats) {
            const std::string plain = "-f " + format + " " + c.table;
            const std::string arguments = c.option + " " + plain;
            const CommandResult without = run(plain);
            ASSERT_EQ(without.status, 0) << plain << "\n" << without.err;
            const CommandResult with = run(arguments);
            const bool honoured =
                std::find(c.honouredIn.begin(), c.honouredIn.end(), format) != c.honouredIn.end();
            if (!honoured) {
                EXPECT_EQ(with.status, 2) << arguments;
                EXPECT_TRUE(with.out.empty()) << arguments;
                EXPECT_TRUE(with.err.starts_with(
                    "ostrel-report: " + c.option.substr(0, c.option.find(' ')) +
                    " is used only by "))
                    << arguments << "\n"
                    << with.err;
                continue;
            }
            ASSERT_EQ(with.status, 0) << arguments << "\n" << with.err;
            // The text report's first line is the time it was written.
            const auto body = [&](const std::string& out) {
                return format == "text" && c.table == models ? out.substr(out.find('\n')) : out;
            };
            EXPECT_NE(body(with.out), body(without.out)) << arguments;
            if (!c.gone.empty()) {
                EXPECT_NE(without.out.find(c.gone), std::string::npos) << plain;
                EXPECT_EQ(with.out.find(c.gone), std::string::npos) << arguments;
            }
        }
}

// With the averages and the sums of weights in tables of their own, --top keeps the first terms
// and every averaged parameter.
TEST_F(ReportCommandEndToEnd, TopKeepsTheFirstTermsBesideEveryAverage) {
    const CommandResult result =
        run("--top 1 --header --average b_age=se_age --average b_sex=se_sex --importance "
            "--terms-column terms -f json " +
            example("averaging-example.tsv"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\"parameter\": \"b_sex\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"term\": \"age\""), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("\"term\": \"sex\""), std::string::npos) << result.out;
}

TEST_F(ReportCommandEndToEnd, SortedTextReportListsTheBestModelFirst) {
    const CommandResult result = run("--sort " + example());
    ASSERT_EQ(result.status, 0) << result.err;
    const std::size_t best = result.out.find("\r\nA2 ");
    const std::size_t worst = result.out.find("\r\nC1 ");
    EXPECT_LT(result.out.find("==\r\nA2 "), result.out.find("\r\nA1 "));
    EXPECT_LT(best, result.out.find("\r\nB1 "));
    EXPECT_LT(result.out.find("\r\nB2 "), worst);
    EXPECT_EQ(result.out.find("rank"), std::string::npos);
}

// The help shows a ranked table, one ranked by AICc, averages and sums of weights: they must be
// what the command really writes.
TEST_F(ReportCommandEndToEnd, HelpExamplesAreTheRealOutput) {
    struct Case {
        std::string arguments;
        std::string shown;
    };
    const Case cases[] = {
        {"--confidence 0.9 -f tsv " + example() + " | cut -f 1,2,4,7-9",
         "  $ ostrel-report --confidence 0.9 -f tsv worked-example.txt | cut -f 1,2,4,7-9\n"},
        {"--criterion aicc --sample-size 20 --sort -f tsv " + example("worked-example-k.txt") +
             " | cut -f 1-3,6,7",
         "  $ ostrel-report --criterion aicc --sample-size 20 --sort -f tsv \\\n"
         "        worked-example-k.txt | cut -f 1-3,6,7\n"},
        {"--header --criterion aicc --sample-size 20 -f tsv " +
             example("worked-example-k-csv2.csv") + " | cut -f 1,3,5,6",
         "  $ ostrel-report --header --criterion aicc --sample-size 20 -f tsv \\\n"
         "        worked-example-k-csv2.csv | cut -f 1,3,5,6\n"},
        {"--header --loglik-column logLik --k-column K --criterion aicc --sample-size 20 --sort "
         "-f tsv " +
             example("worked-example-loglik.tsv") + " | cut -f 1-4,6",
         "  $ ostrel-report --header --loglik-column logLik --k-column K \\\n"
         "        --criterion aicc --sample-size 20 --sort -f tsv \\\n"
         "        worked-example-loglik.tsv | cut -f 1-4,6\n"},
        {"--header --average b_age=se_age --average b_sex=se_sex -f tsv " +
             example("averaging-example.tsv") + " | cut -f 1,4,5,8",
         "  $ ostrel-report --header --average b_age=se_age --average b_sex=se_sex \\\n"
         "        -f tsv averaging-example.tsv | cut -f 1,4,5,8\n"},
        {"--header --importance --terms-column terms -f tsv " + example("averaging-example.tsv"),
         "  $ ostrel-report --header --importance --terms-column terms -f tsv \\\n"
         "        averaging-example.tsv\n"},
    };
    const std::string help = run("--help").out;
    for (const Case& c : cases) {
        const CommandResult table = run(c.arguments);
        ASSERT_EQ(table.status, 0) << table.err;
        std::string indented;
        std::istringstream lines(table.out);
        for (std::string line; std::getline(lines, line);)
            indented += "  " + line + "\n";
        EXPECT_NE(help.find(c.shown + indented), std::string::npos) << indented;
    }
}

// Ranked by AICc: the columns k, log_likelihood and aicc after aic, delta_aicc, and the report's
// heading. The AICc values are those of exact fractions: 204 + 12/17, 202 + 84/13 and so on.
TEST_F(ReportCommandEndToEnd, CriterionColumnsAndHeading) {
    const CommandResult tsv =
        run("--criterion aicc --sample-size 20 -f tsv " + example("worked-example-k.txt"));
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    EXPECT_TRUE(tsv.out.starts_with("model\taic\tk\tlog_likelihood\taicc\tdelta_aicc\tweight\t"
                                    "evidence_ratio\tlog10_evidence_ratio\n"
                                    "A1\t204\t2\t-100\t204.7058823529412\t0\t"))
        << tsv.out;
    EXPECT_NE(tsv.out.find("\nA2\t202\t6\t-95\t208.46153846153845\t3.755656108597285\t"),
              std::string::npos);

    const CommandResult report =
        run("--criterion aicc --sample-size 20 " + example("worked-example-k.txt"));
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_NE(report.out.find("\r\nModel                AICc               \u2206AICc       "
                              "        weight              ER                  \r\n"),
              std::string::npos)
        << report.out;
    EXPECT_NE(report.out.find("\r\nA2                +208.4615       3.7557             0.0989"),
              std::string::npos)
        << report.out;

    // A label only renames: the figures are the AIC's.
    const CommandResult labelled = run("--label BIC -f csv " + example());
    ASSERT_EQ(labelled.status, 0) << labelled.err;
    EXPECT_TRUE(labelled.out.starts_with(
        "model,bic,delta_bic,weight,evidence_ratio,log10_evidence_ratio\r\n"
        "A1,204,2,0.2241761084135387,2.718281828459045,0.43429448190325176\r\n"))
        << labelled.out;
    const CommandResult labelledReport = run("--label BIC " + example());
    EXPECT_NE(labelledReport.out.find("\r\nModel                BIC                \u2206BIC"),
              std::string::npos);
}

// Files as R's write.csv and pandas' to_csv(sep="\t") write them read as they are, and alike:
// quoted header and row names, an unnamed first column, a comma and doubled quotes in names.
TEST_F(ReportCommandEndToEnd, TablesFromROrPandasReadAsTheyAre) {
    const std::string expected = "model\taic\tk\taicc\n"
                                 "Phi(sex)p(time)\t210.35\t5\t212.11470588235292\n"
                                 "Phi(sex)p(.)\t212.1\t3\t212.76666666666665\n"
                                 "a, b\t215.9\t2\t216.22432432432433\n"
                                 "say \"hi\"\t211\t4\t212.14285714285714\n";
    std::string outputs[3];
    int i = 0;
    // write.csv2 separates fields by semicolons and writes a decimal comma: found from the
    // header, they give the same figures to the last digit.
    for (const char* fixture : {"r-write-csv.csv", "pandas-to-csv.tsv", "r-write-csv2.csv"}) {
        const CommandResult result =
            run("--header --criterion aicc --sample-size 40 -f tsv '" +
                std::string(OSTREL_CLI_FIXTURES_DIR) + "/" + fixture + "'");
        ASSERT_EQ(result.status, 0) << fixture << ": " << result.err;
        outputs[i++] = result.out;
        const CommandResult cut =
            run("--header --criterion aicc --sample-size 40 -f tsv '" +
                std::string(OSTREL_CLI_FIXTURES_DIR) + "/" + fixture + "' | cut -f 1-3,5");
        EXPECT_EQ(cut.out, expected) << fixture;
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[0], outputs[2]);

    // Columns by name, and a name the header lacks: a usage error listing the header's names.
    const std::string r = std::string("'") + OSTREL_CLI_FIXTURES_DIR + "/r-write-csv.csv'";
    const CommandResult named =
        run("--header --name-column model --aic-column AIC --k-column K --criterion bic "
            "--sample-size 40 -f csv " +
            r);
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("\r\n\"a, b\",215.9,2,"), std::string::npos) << named.out;
    EXPECT_NE(named.out.find("\r\n\"say \"\"hi\"\"\",211,4,"), std::string::npos) << named.out;
    // A count counts models, after the header.
    const CommandResult two = run("--header -n 2 -f tsv " + r + " | cut -f 1");
    EXPECT_EQ(two.out, "model\nPhi(sex)p(time)\nPhi(sex)p(.)\n");
    const CommandResult missing = run("--header --aic-column AICc " + r);
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("r-write-csv.csv: the header has no column \"AICc\"; its columns "
                               "are \"\", \"model\", \"AIC\", \"K\"."),
              std::string::npos)
        << missing.err;
}

// K and n are refused naming the file and the line; nothing reaches standard output.
TEST_F(ReportCommandEndToEnd, RefusedParametersExitOne) {
    const std::string aicc = "--criterion aicc --sample-size 8";
    const RefusedData cases[] = {
        {"A\t1\t2\nB\t2\n", aicc, "m.txt: Line 2 holds no K value. Check the data."},
        {"A\t1\t2\nB\t2\t\n", aicc, "m.txt: Line 2 holds no K value."},
        {"A\t1\t2.5\nB\t2\t1\n", aicc, "m.txt: Line 1 holds K \"2.5\": K, the number of"},
        {"A\t1\t-1\nB\t2\t1\n", aicc, "m.txt: Line 1 holds K \"-1\""},
        {"A\t1\tNA\nB\t2\t1\n", aicc, "m.txt: Line 1 holds K \"NA\""},
        {"A\t1\t1\nB\t2\t2\nC\t3\t3\nD\t4\t7\n", aicc,
         "m.txt: Line 4: AICc needs more observations than K + 1 (n = 8, K = 7).\n"},
        {"A\t1\t8\nB\t2\t1\n", aicc,
         "m.txt: Line 1: AICc needs more observations than K + 1 (n = 8, K = 8)."},
        {"A\t1\t6\nB\t2\t1\n", "--criterion qaicc --sample-size 8 --c-hat 1.2",
         "m.txt: Line 1: QAICc needs more observations than K + 2 (n = 8, K = 6)."},
        {"model,AIC,K\n\"A,1,2\nB,2,1\n", "--header " + aicc,
         "m.txt: Line 2 holds a quoted field that is not closed on the line."},
        {"model,AIC,K\nA,1,2\nB,2,x\n", "--header " + aicc, "m.txt: Line 3 holds K \"x\""},
    };
    for (const RefusedData& c : cases)
        expectRefused(c);
    // n - K - 1 = 1 is enough.
    const fs::path file = write("m.txt", "A\t1\t6\nB\t2\t1\n");
    EXPECT_EQ(run(aicc + " '" + file.string() + "'").status, 0);
}

TEST_F(ReportCommandEndToEnd, RefusedDataExitsOneWithTheLineAndNoOutput) {
    const RefusedData cases[] = {
        {"Model\tAIC\nA\t1\nB\t2\n", "", "m.txt: Line 1 holds no AIC value"},
        {"A\t1\nB\t2\n", "-n 3", "m.txt: Line 3 is missing"},
        {"A\t1\nB\t1e999\n", "", "m.txt: Line 2: the AIC value is out of range"},
        {"A\t1\n\nB\t2\n", "-f json", "m.txt: Line 2 holds no AIC value"},
        {"A\t1\n\nB\t2\n", "-f markdown", "m.txt: Line 2 holds no AIC value"},
        {"A\t1\nB\tx\n", "-f latex", "m.txt: Line 2 holds no AIC value"},
        {"A\t1\n", "-f svg --confidence 0.9", "m.txt: The file holds fewer than 2 models"},
        {"A\t1e12\nB\t99999999999\n", "-f svg",
         "m.txt: Sorry, can't find low AIC value. Check the data."},
        {"A\t1e12\nB\t99999999999\n", "",
         "m.txt: Sorry, can't find low AIC value. Check the data. No AIC value lies below "
         "99999999999.\n"},
        {"A\t204,5\nB\t202\n", "",
         "m.txt: Line 1 holds \"204,5\": write decimal numbers with a point and no thousands "
         "separator (204.5).\n"},
        {"A\t204\nB\t202abc\n", "-n 2",
         "m.txt: Line 2 holds no AIC value (\"202abc\"). Check "
         "the data.\n"},
    };
    for (const RefusedData& c : cases)
        expectRefused(c);
}

// A TSV table as rows of cells keyed by its header's names.
std::vector<std::map<std::string, std::string>> tsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line) && !line.empty();) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');)
            cells.push_back(cell);
        lines.push_back(std::move(cells));
    }
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t r = 1; r < lines.size(); ++r) {
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < lines[0].size() && c < lines[r].size(); ++c)
            row[lines[0][c]] = lines[r][c];
        rows.push_back(std::move(row));
    }
    return rows;
}

// One parameter of the averaging example, model by model: its estimates and standard errors,
// NaN where a model lacks it.
struct ExampleParameter {
    double estimates[4];
    double errors[4];
};
constexpr double kNa = std::numeric_limits<double>::quiet_NaN();
constexpr ExampleParameter kAge{{0.52, 0.61, kNa, kNa}, {0.11, 0.10, kNa, kNa}};
constexpr ExampleParameter kSex{{1.30, kNa, 1.75, kNa}, {0.40, kNa, 0.45, kNa}};

// The figures of one parameter worked out here in long double, by the definitions, from the
// weights the model table gives: the conditional and full averages, each with the revised
// unconditional standard error sqrt(sum w (s^2 + (t - average)^2)).
struct ExpectedAverage {
    long double sumOfWeights = 0, estimate = 0, se = 0, fullEstimate = 0, fullSe = 0;
};

ExpectedAverage expectedAverage(const std::vector<long double>& weights,
                                const ExampleParameter& p) {
    ExpectedAverage e;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (!std::isnan(p.estimates[i])) {
            e.sumOfWeights += weights[i];
            e.fullEstimate += weights[i] * p.estimates[i];
        }
    }
    e.estimate = e.fullEstimate / e.sumOfWeights;
    long double spread = 0, fullSpread = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const bool held = !std::isnan(p.estimates[i]);
        const long double t = held ? p.estimates[i] : 0.0L;
        const long double s = held ? p.errors[i] : 0.0L;
        fullSpread += weights[i] * (s * s + (t - e.fullEstimate) * (t - e.fullEstimate));
        if (held)
            spread += weights[i] / e.sumOfWeights * (s * s + (t - e.estimate) * (t - e.estimate));
    }
    e.se = std::sqrt(spread);
    e.fullSe = std::sqrt(fullSpread);
    return e;
}

// The averages and the sums of weights take the weights of the criterion the set is ranked by:
// the figures agree with those worked out here from the weight column of the model table.
TEST_F(ReportCommandEndToEnd, AveragesTakeTheWeightsOfTheChosenCriterion) {
    const std::string averages = "--header --average b_age=se_age --average 6=7 ";
    for (const std::string criterion : {"", "--criterion aicc --sample-size 40",
                                        "--criterion bic --sample-size 40", "--label BIC"}) {
        const std::string file = example("averaging-example.tsv");
        const CommandResult table = run("--header -f tsv " + criterion + " " + file);
        ASSERT_EQ(table.status, 0) << criterion << ": " << table.err;
        std::vector<long double> weights;
        for (const auto& row : tsvRows(table.out))
            weights.push_back(std::stold(row.at("weight")));
        ASSERT_EQ(weights.size(), std::size(kAge.estimates));

        const CommandResult averaged = run(averages + "-f tsv " + criterion + " " + file);
        ASSERT_EQ(averaged.status, 0) << criterion << ": " << averaged.err;
        const auto rows = tsvRows(averaged.out);
        ASSERT_EQ(rows.size(), 2u) << averaged.out;
        for (const bool age : {true, false}) {
            const auto& row = rows[age ? 0 : 1];
            EXPECT_EQ(row.at("parameter"), age ? "b_age" : "b_sex");
            EXPECT_EQ(row.at("models"), "2");
            const ExpectedAverage e = expectedAverage(weights, age ? kAge : kSex);
            const auto near = [&](const char* key, long double expected) {
                EXPECT_NEAR(std::stold(row.at(key)), expected, 1e-15L * std::fabs(expected))
                    << criterion << ": " << row.at("parameter") << " " << key;
            };
            near("sum_of_weights", e.sumOfWeights);
            near("estimate", e.estimate);
            near("se", e.se);
            near("full_estimate", e.fullEstimate);
            near("full_se", e.fullSe);
            // The 95% limits are 1.959963984540054 standard errors away.
            near("lower", e.estimate - 1.959963984540054L * e.se);
            near("full_upper", e.fullEstimate + 1.959963984540054L * e.fullSe);
        }

        // The terms column names the same models as the estimates: the same sums.
        const CommandResult terms =
            run("--header --importance --terms-column terms -f tsv " + criterion + " " + file);
        ASSERT_EQ(terms.status, 0) << criterion << ": " << terms.err;
        const auto termRows = tsvRows(terms.out);
        ASSERT_EQ(termRows.size(), 2u) << terms.out;
        EXPECT_EQ(termRows[0].at("term"), "age");
        EXPECT_EQ(termRows[0].at("sum_of_weights"), rows[0].at("sum_of_weights"));
        EXPECT_EQ(termRows[1].at("term"), "sex");
        EXPECT_EQ(termRows[1].at("sum_of_weights"), rows[1].at("sum_of_weights"));
    }
}

// Each option reaches the tables: the formula and level in the heading and the figures, the
// columns by number without a header, standard input, and both tables one after the other, or
// in TSV and CSV one table (ImportanceJoinsTheAveragesInOneTableForScripts).
TEST_F(ReportCommandEndToEnd, AveragingOptionsReachTheTables) {
    const std::string file = example("averaging-example.tsv");
    const std::string both = "--header --average b_age=se_age --importance ";
    struct Case {
        std::string arguments;
        std::vector<std::string> parts; // in this order in the output
    };
    const Case cases[] = {
        {"--header --average b_age=se_age --se-formula old --ci-level 0.9 " + file,
         {"Model-averaged estimates over the AIC weights\r\n90% limits; unconditional SE by the "
          "old formula, Burnham and Anderson (2002) eq. 4.9\r\n",
          "\r\nb_age  "}},
        {"--header --average b_age=se_age --criterion aicc --sample-size 40 -f markdown " + file,
         {"| parameter |", "|\n\nTable: Model-averaged estimates over the AICc weights. 95% "
                           "limits; unconditional SE by the revised formula, Burnham and "
                           "Anderson (2002) eq. 6.12\n"}},
        {"--header --importance --terms-column terms --label WAIC -f latex " + file,
         {"% Sums of WAIC weights by term\n\\begin{tabular}{@{}lrr@{}}\n\\toprule\n"}},
        {both + file, {"Model-averaged estimates", "\r\n\r\nSums of AIC weights by term\r\n"}},
        {both + "-f tsv " + file,
         {"parameter\tmodels\tsum_of_weights\testimate\tse\tlower\tupper\tfull_estimate\t"
          "full_se\tfull_lower\tfull_upper\nb_age\t2\t"}},
        {both + "-f csv " + file, {"parameter,models,"}},
        {both + "-f json " + file,
         {"{\"averages\": [\n  {\"parameter\": \"b_age\", \"models\": 2, ",
          "}\n],\n\"importance\": [\n  {\"term\": \"b_age\", \"models\": 2, ", "}\n]}\n"}},
        {both + "-f markdown " + file,
         {"| parameter |", "|\n\nTable: Model-averaged", "6.12\n\n| term ",
          "|\n\nTable: Sums of AIC"}},
        {both + "-f latex " + file,
         {"% Model-averaged", "\\begin{tabular}{@{}lrrrr@{}}\n",
          "\\end{tabular}\n\n% Sums of AIC weights by term\n\\begin{tabular}{@{}lrr@{}}\n"}},
    };
    for (const Case& c : cases) {
        const CommandResult result = run(c.arguments);
        ASSERT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        std::size_t from = 0;
        for (const std::string& part : c.parts) {
            const std::size_t at = result.out.find(part, from);
            EXPECT_NE(at, std::string::npos) << c.arguments << ": " << part << "\n" << result.out;
            from = at == std::string::npos ? from : at + part.size();
        }
    }
    // Without a header the columns go by number and name the rows by it.
    const CommandResult plain = runScript(
        "tail -n +2 " + file + " | \"$REPORT\" --average 4=5 --average 6=7 --importance -f tsv -");
    ASSERT_EQ(plain.status, 0) << plain.err;
    const auto rows = tsvRows(plain.out);
    ASSERT_EQ(rows.size(), 2u) << plain.out;
    EXPECT_EQ(rows[0].at("parameter"), "column 4");
    EXPECT_EQ(rows[1].at("parameter"), "column 6");
    EXPECT_EQ(plain.out.find("term"), std::string::npos) << plain.out;
}

// A TSV or CSV file holds one table, as read.delim and pandas read it: where the terms are the
// averaged parameters, each parameter's row of averages carries its count of models and sum of
// weights, the very figures of the importance, and the importance's note still comes; terms of
// a column of their own are no parameter's rows, and the two are refused together.
TEST_F(ReportCommandEndToEnd, ImportanceJoinsTheAveragesInOneTableForScripts) {
    const std::string file = example("averaging-example.tsv");
    const std::string averages = "--header --average b_age=se_age --average b_sex=se_sex ";
    for (const std::string format : {"tsv", "csv"}) {
        const CommandResult joined = run(averages + "--importance -f " + format + " " + file);
        ASSERT_EQ(joined.status, 0) << joined.err;
        const CommandResult alone = run(averages + "-f " + format + " " + file);
        ASSERT_EQ(alone.status, 0) << alone.err;
        EXPECT_EQ(joined.out, alone.out) << format;
        EXPECT_EQ(std::count(joined.out.begin(), joined.out.end(), '\n'), 3) << joined.out;
    }
    // The terms of the formulas are the parameters' (age and b_age, sex and b_sex).
    const auto rows = tsvRows(run(averages + "--importance -f tsv " + file).out);
    const auto terms =
        tsvRows(run("--header --importance --terms-column terms -f tsv " + file).out);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(terms.size(), 2u);
    for (std::size_t p = 0; p < rows.size(); ++p) {
        EXPECT_EQ(rows[p].at("parameter"), "b_" + terms[p].at("term"));
        EXPECT_EQ(rows[p].at("models"), terms[p].at("models"));
        EXPECT_EQ(rows[p].at("sum_of_weights"), terms[p].at("sum_of_weights"));
    }

    const fs::path unequal = write(
        "unequal.tsv", "m\tAIC\tb\tse_b\tc\tse_c\nA\t1\t1\t0.1\t2\t0.2\nB\t2\t1\t0.1\tNA\tNA\n");
    const CommandResult noted =
        run("--header --average b=se_b --average c=se_c --importance -f csv '" + unequal.string() +
            "'");
    ASSERT_EQ(noted.status, 0) << noted.err;
    EXPECT_EQ(std::count(noted.out.begin(), noted.out.end(), '\n'), 3) << noted.out;
    EXPECT_NE(noted.err.find("The terms are held by 1 to 2 models"), std::string::npos)
        << noted.err;

    for (const std::string format : {"tsv", "csv"}) {
        const CommandResult refused =
            run(averages + "--importance --terms-column terms -f " + format + " " + file);
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.out.empty());
        EXPECT_EQ(refused.err,
                  "ostrel-report: -f " + format +
                      " holds one table, and the sums of weights of --terms-column's terms are "
                      "not rows of the averages: run the command twice, once with --average and "
                      "once with --importance\nTry 'ostrel-report --help' for more information.\n");
    }
}

// --rename shows a model, a parameter or a term under the name a paper uses, in every format;
// two names may swap, and a name that is none of the file's changes nothing.
TEST_F(ReportCommandEndToEnd, RenameShowsTheNamesOfThePaper) {
    const std::string file = " " + example("averaging-example.tsv");
    const std::string renames =
        "--header --rename age+sex=Global --rename age=sex --rename sex=age --rename none=x ";
    const std::string averages = "--header --average b_age=se_age --rename b_age=Age ";
    const struct {
        std::string arguments;
        std::vector<std::string> parts;
    } cases[] = {
        {renames + "-f tsv", {"\nGlobal\t210.4\t", "\nsex\t211\t", "\nage\t215.9\t", "\nnull\t"}},
        {renames + "--sort", {"Global", "sex", "age"}},
        {renames + "-f svg", {">Global<"}},
        {averages + "-f markdown", {"| Age       |     0.56 |"}},
        {averages + "--columns parameter,full_estimate -f csv",
         {"parameter,full_estimate\r\nAge,"}},
        {"--header --importance --terms-column terms --rename age=Age -f json",
         {"{\"term\": \"Age\", \"models\": 2,", "{\"term\": \"sex\""}},
    };
    for (const auto& c : cases) {
        const CommandResult result = run(c.arguments + file);
        ASSERT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        std::size_t from = 0;
        for (const std::string& part : c.parts) {
            const std::size_t at = result.out.find(part, from);
            EXPECT_NE(at, std::string::npos) << c.arguments << ": " << part << "\n" << result.out;
            from = at == std::string::npos ? from : at + part.size();
        }
    }
    // Renamed into another model's name, two models share one: refused as in the file.
    const CommandResult twice = run("--header --rename age=sex" + file);
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.err.find("sex"), std::string::npos) << twice.err;
    const std::string tooLong = "a=" + std::string(256, 'b');
    for (const std::string& value :
         {std::string("=x"), std::string("x="), std::string("x"), tooLong}) {
        const CommandResult refused = run("--rename '" + value + "'" + file);
        EXPECT_EQ(refused.status, 2) << value;
        EXPECT_EQ(refused.err, "ostrel-report: --rename takes a name and the name to show in its "
                               "place as OLD=NEW, neither empty, NEW valid UTF-8 of at most 255 "
                               "bytes, not \"" +
                                   value +
                                   "\"\nTry 'ostrel-report --help' for more "
                                   "information.\n");
    }
}

// --columns chooses the summary table's columns in its order, in every format, and --digits
// sets the Markdown and LaTeX figures as the model table's: one number of decimals a column (2
// without it), one more for the weights.
TEST_F(ReportCommandEndToEnd, ColumnsAndDigitsShapeTheSummaryTables) {
    const std::string file = example("averaging-example.tsv");
    const std::string averages = "--header --average b_age=se_age --average b_sex=se_sex ";
    const std::string importance = "--header --importance --terms-column terms ";
    const std::string heading =
        "Model-averaged estimates over the AIC weights. 95% limits; unconditional SE by the "
        "revised formula, Burnham and Anderson (2002) eq. 6.12";
    const struct {
        std::string arguments;
        std::string out;
    } cases[] = {
        {averages + "--columns parameter,estimate,se -f tsv",
         "parameter\testimate\tse\n"
         "b_age\t0.5583001734869507\t0.11483223245238909\n"
         "b_sex\t1.3270389925783035\t0.4171212319853574\n"},
        {averages + "--importance --columns parameter,models,sum_of_weights -f tsv",
         "parameter\tmodels\tsum_of_weights\n"
         "b_age\t2\t0.9583762375033816\n"
         "b_sex\t2\t0.5857263949127343\n"},
        {importance + "--columns sum_of_weights,term -f csv",
         "sum_of_weights,term\r\n0.9583762375033816,age\r\n0.5857263949127343,sex\r\n"},
        {averages + "--columns se,parameter -f json",
         "[\n  {\"se\": 0.11483223245238909, \"parameter\": \"b_age\"},\n"
         "  {\"se\": 0.4171212319853574, \"parameter\": \"b_sex\"}\n]\n"},
        // Without --digits, two decimals; the full average and the counts only when chosen.
        {averages + "--columns parameter,estimate,full_estimate -f markdown",
         "| parameter | estimate | full estimate |\n"
         "| :-------- | -------: | ------------: |\n"
         "| b\\_age    |     0.56 |          0.54 |\n"
         "| b\\_sex    |     1.33 |          0.78 |\n"
         "\nTable: " +
             heading + "\n"},
        {importance + "--columns term,sum_of_weights -f latex",
         "% Sums of AIC weights by term\n\\begin{tabular}{@{}lr@{}}\n"
         "\\toprule\nterm & \\begin{tabular}[b]{@{}c@{}}sum of\\\\ weights\\end{tabular} \\\\\n"
         "\\midrule\n"
         "age  &                                                    0.958 \\\\\n"
         "sex  &                                                    0.586 \\\\\n"
         "\\bottomrule\n\\end{tabular}\n"},
        {averages + "--columns parameter,estimate,se,full_upper --digits 3 -f markdown",
         "| parameter | estimate |    SE | full upper |\n"
         "| :-------- | -------: | ----: | ---------: |\n"
         "| b\\_age    |    0.558 | 0.115 |      0.845 |\n"
         "| b\\_sex    |    1.327 | 0.417 |      2.203 |\n"
         "\nTable: " +
             heading + "\n"},
        {averages + "--columns parameter,sum_of_weights,lower,full_lower --digits 1 -f latex",
         "% Model-averaged estimates over the AIC weights\n"
         "% 95% limits; unconditional SE by the revised formula, Burnham and Anderson (2002) eq. "
         "6.12\n"
         "\\begin{tabular}{@{}lrrr@{}}\n"
         "\\toprule\nparameter & \\begin{tabular}[b]{@{}c@{}}sum of\\\\ weights\\end{tabular} "
         "& lower & \\begin{tabular}[b]{@{}c@{}}full\\\\ lower\\end{tabular} \\\\\n\\midrule\n"
         "b\\_age    &                                                     0.96 &   0.3 &"
         "                                                  0.2 \\\\\n"
         "b\\_sex    &                                                     0.59 &   0.5 &"
         "                                               $-$0.6 \\\\\n"
         "\\bottomrule\n\\end{tabular}\n"},
        {importance + "--digits 0 -f markdown", "| term | models | sum of weights |\n"
                                                "| :--- | -----: | -------------: |\n"
                                                "| age  |      2 |            1.0 |\n"
                                                "| sex  |      2 |            0.6 |\n"
                                                "\nTable: Sums of AIC weights by term\n"},
    };
    for (const auto& c : cases) {
        const CommandResult result = run(c.arguments + " " + file);
        ASSERT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.out, c.out) << c.arguments;
    }
    // Both tables of a Markdown file take the digits.
    const CommandResult both = run(averages + "--importance --digits 3 -f markdown " + file);
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_NE(both.out.find("| b\\_sex    |    1.327 | 0.417 | 0.509 | 2.145 |\n"),
              std::string::npos)
        << both.out;
    EXPECT_NE(both.out.find("| b\\_sex |      2 |         0.5857 |\n"), std::string::npos)
        << both.out;
}

// The sums of weights of terms held by unequal numbers of models come with the caution under
// the text table; the tables for scripts show the counts in the models column.
TEST_F(ReportCommandEndToEnd, UnequalTermCountsAreFlagged) {
    const fs::path file = write("terms.tsv", "m\tAIC\tterms\nA\t1\tx + y\nB\t2\tx\nC\t3\t1\n");
    const std::string terms = "--header --importance --terms-column terms '" + file.string() + "'";
    const CommandResult text = run(terms);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("\r\nThe terms are held by 1 to 2 models: sums of weights compare "
                            "fairly only between terms held by equally many models"),
              std::string::npos)
        << text.out;
    const CommandResult tsv = run("-f tsv " + terms);
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    const auto rows = tsvRows(tsv.out);
    ASSERT_EQ(rows.size(), 2u) << tsv.out;
    EXPECT_EQ(rows[0].at("term"), "x");
    EXPECT_EQ(rows[0].at("models"), "2");
    EXPECT_EQ(rows[1].at("term"), "y");
    EXPECT_EQ(rows[1].at("models"), "1");
}

// Five models of a car's fuel use, their AICs 2 ln 2 apart so that each relative likelihood is
// half the one before: 1, 1/2, 1/4, 1/8 and 1/8 (the last two tie), summing to 2, so the weights
// are 1/2, 1/4, 1/8, 1/16 and 1/16. Expanded as R expands them, wt * am holds wt, am and wt:am,
// and cyl / wt holds cyl and cyl:wt but not wt, so
//   wt:     A + B = 1/2 + 1/4  = 0.75   (2 models; read as one term "wt*am", wt had B's 0.25)
//   am:     A + C = 1/2 + 1/8  = 0.625  (2)
//   wt:am:  A                  = 0.5    (1)
//   hp:     B + C = 1/4 + 1/8  = 0.375  (2)
//   hp:am:  C                  = 0.125  (1)
//   cyl, cyl:wt: D             = 0.0625 (1 each)
// The terms are held by 1 to 2 models: standard error says so, and the table is the one the
// terms written out give.
TEST_F(ReportCommandEndToEnd, FormulaOperatorsAreExpandedAsInR) {
    const auto cars = [](const char* a, const char* c, const char* d) {
        return std::string("model\tAIC\tterms\nA\t150\t") + a +
               "\nB\t151.3862943611198906\twt + hp\nC\t152.7725887222397812\t" + c +
               "\nD\t154.1588830833596718\t" + d + "\nE\t154.1588830833596718\t1\n";
    };
    const fs::path expanded = write("cars.tsv", cars("wt * am", "hp*am", "cyl / wt"));
    const fs::path writtenOut =
        write("cars-written-out.tsv", cars("wt + am + wt:am", "hp + am + hp:am", "cyl + cyl:wt"));
    const std::string importance = "--header --importance --terms-column terms ";
    for (const std::string format : {"-f tsv ", ""}) {
        const CommandResult result = run(importance + format + "'" + expanded.string() + "'");
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err,
                  "ostrel-report: cars.tsv: " +
                      ostrel::messages::kUnequalCounts.text({{"fewest", "1"}, {"most", "2"}}) +
                      "\n");
        EXPECT_EQ(result.out, run(importance + format + "'" + writtenOut.string() + "'").out);
    }

    const auto rows = tsvRows(run(importance + "-f tsv '" + expanded.string() + "'").out);
    const std::vector<std::tuple<std::string, std::string, double>> expected{
        {"wt", "2", 0.75},     {"am", "2", 0.625},   {"wt:am", "1", 0.5},    {"hp", "2", 0.375},
        {"hp:am", "1", 0.125}, {"cyl", "1", 0.0625}, {"cyl:wt", "1", 0.0625}};
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto& [term, models, sum] = expected[r];
        EXPECT_EQ(rows[r].at("term"), term);
        EXPECT_EQ(rows[r].at("models"), models) << term;
        EXPECT_NEAR(std::stod(rows[r].at("sum_of_weights")), sum, 1e-12) << term;
    }

    // Terms held by equally many models need no caution.
    const CommandResult balanced = run(importance + example("averaging-example.tsv"));
    ASSERT_EQ(balanced.status, 0) << balanced.err;
    EXPECT_EQ(balanced.err, "");
}

// Data that cannot be averaged is refused naming the file and the line, with nothing on
// standard output; a column the file lacks is a usage error that lists the header's names.
TEST_F(ReportCommandEndToEnd, AveragingRefusals) {
    const std::string average = "--header --average b=se";
    const RefusedData cases[] = {
        {"m\tAIC\tb\tse\nA\t1\t0.5\t\nB\t2\t1\t0.1\n", average,
         "m.txt: Line 2: column \"b\" holds a value but column \"se\" is empty"},
        {"m\tAIC\tb\tse\nA\t1\t0.5\t0.1\nB\t2\t1\t-0.1\n", average,
         "m.txt: Line 3: the standard error in column \"se\" is negative (-0.1)."},
        {"m\tAIC\tb\tse\nA\t1\t0.5\t0.1\nB\t2\t-Inf\t0.1\n", average,
         "m.txt: Line 3: the estimate in column \"b\" is not a finite number."},
        {"m\tAIC\tb\tse\nA\t1\t0.5\tInf\nB\t2\t1\t0.1\n", average + " -f csv",
         "m.txt: Line 2: the standard error in column \"se\" is not a finite number."},
        {"m\tAIC\tb\tse\nA\t1\tNA\tNA\nB\t2\t\t\n", average + " --importance",
         "m.txt: No model holds the parameter of column \"b\": the column is empty on every "
         "line."},
        {"m\tAIC\tb\tse\nA\t1\t0.5\t0.1\nB\t2\tx\t0.1\n", average,
         "m.txt: Line 3 holds \"x\" in the column \"b\": write a number, or leave the cell "
         "empty (or NA) where the model lacks it."},
        {"A\t1\t0.5\t0.1\nB\t2\t1\n", "--average 3=4 -f json",
         "m.txt: Line 2 ends before the column 4. Check the data."},
        {"m\tAIC\tterms\nA\t1\tx\nB\t2\tx^2\n", "--header --importance --terms-column terms",
         "m.txt: Line 3: the terms in column \"terms\" use \"^\", which is not expanded here"},
        // Of a refusal of the terms and one of the averages, the one on the line read first; on
        // one line, the averages'.
        {"m\tAIC\tb\tse\tt\nA\t1\t0.5\t0.1\tx - 1\nB\t2\t1\t-0.1\tx\n",
         average + " --importance --terms-column t",
         "m.txt: Line 2: the terms in column \"t\" use \"-\""},
        {"m\tAIC\tb\tse\tt\nA\t1\t0.5\t0.1\tx\nB\t2\t1\t-0.1\tx | g\n",
         average + " --importance --terms-column t",
         "m.txt: Line 3: the standard error in column \"se\" is negative (-0.1)."},
    };
    for (const RefusedData& c : cases)
        expectRefused(c);

    const fs::path file = write("m.txt", "m\tAIC\tb\tse\nA\t1\t0.5\t0.1\nB\t2\t1\t0.1\n");
    for (const std::string arguments :
         {"--header --average b=se_b", "--header --importance --terms-column terms"}) {
        const CommandResult result = run(arguments + " '" + file.string() + "'");
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_TRUE(result.out.empty()) << arguments;
        EXPECT_NE(result.err.find("m.txt: the header has no column \""), std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("; its columns are \"m\", \"AIC\", \"b\", \"se\".\n"),
                  std::string::npos)
            << result.err;
    }
}

// Standard errors of 1e308 put limits 1.96e308 from an average near 1 beyond the doubles: they
// are -inf and inf, as the model table writes an infinity (null in JSON, which has none), and
// never nan; beside an average of 1e308 the lower limit is a finite number.
TEST_F(ReportCommandEndToEnd, LimitsBeyondTheDoublesAreInfinite) {
    const fs::path file = write("edges.tsv", "m\tAIC\tb\tse_b\tc\tse_c\n"
                                             "A\t1\t1\t1e308\t1e308\t1e308\n"
                                             "B\t2\t2\t1e308\t1e308\t1e308\n");
    const std::string average =
        "--header --average b=se_b --average c=se_c '" + file.string() + "'";
    for (const std::string format : {"", "-f tsv ", "-f json "}) {
        const CommandResult result = run(format + average);
        ASSERT_EQ(result.status, 0) << format << result.err;
        EXPECT_EQ(result.out.find("nan"), std::string::npos) << result.out;
    }
    const auto rows = tsvRows(run("-f tsv " + average).out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("se"), "1e+308");
    EXPECT_EQ(rows[0].at("lower"), "-inf");
    EXPECT_EQ(rows[0].at("upper"), "inf");
    EXPECT_EQ(rows[1].at("estimate"), "1e+308");
    EXPECT_NEAR(std::stod(rows[1].at("lower")), -9.59963984540054e307, 1e295);
    EXPECT_EQ(rows[1].at("upper"), "inf");
    const std::string json = run("-f json " + average).out;
    EXPECT_NE(json.find("\"lower\": -9.5996398454005"), std::string::npos) << json;
}

// An escape sequence in a name or the file's name would clear the screen of whoever reads the
// report: the report shows U+FFFD in its place, and the tables keep the name as it is.
TEST_F(ReportCommandEndToEnd, ControlCharactersNeverReachTheTerminal) {
    const std::string fffd = "\xEF\xBF\xBD";
    const fs::path file = write("e\x1B[2J.txt", "\x1B[2J\x1B[H\t1\ny\t2\n");
    const CommandResult text = run("'" + file.string() + "'");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out.find('\x1B'), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("File: e" + fffd + "[2J.txt\r\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\r\n" + fffd + "[2J" + fffd + "[H "), std::string::npos) << text.out;

    const CommandResult tsv = run("-f tsv '" + file.string() + "'");
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    EXPECT_NE(tsv.out.find("\n\x1B[2J\x1B[H\t1\t0\t"), std::string::npos) << tsv.out;

    const fs::path refused = write("r\x1B[2J.txt", "A\t1\n");
    const CommandResult message = run("'" + refused.string() + "'");
    EXPECT_EQ(message.status, 1);
    EXPECT_NE(message.err.find("r" + fffd + "[2J.txt: The file holds fewer than 2 models"),
              std::string::npos)
        << message.err;
}

// Semicolons and decimal commas, a header line, and columns named alike: each file and options
// give these names and AIC values, or are refused with this message and status.
TEST_F(ReportCommandEndToEnd, FilesAsResearchersHaveThem) {
    const std::string semicolonLine =
        "m.txt: Line 1 seems to have its fields separated by semicolons (\"A1;204,5\"). Check "
        "the data.\nostrel-report: To read fields separated by semicolons, use --delimiter "
        "semicolon.\n";
    const std::string read = "model\taic\nA1\t204.5\nA2\t202.1\n";
    const std::string valuesColumn2 = "ostrel-report: The AIC values were read from column 2; "
                                      "choose their column with --aic-column C.\n";
    const TsvCase cases[] = {
        {"A1;204,5\nA2;202,1\n", "", 1, "", "ostrel-report: " + semicolonLine},
        {"A1;204,5\nA2;202,1\n", "--decimal-comma", 1, "", "ostrel-report: " + semicolonLine},
        {"A1;204,5\nA2;202,1\n", "--delimiter semicolon", 0, read, ""},
        {"A1;204,5\nA2;202,1\n", "--delimiter=semicolon --decimal-comma", 0, read, ""},
        {"A1;204.5\nA2;202.1\n", "--delimiter semicolon --decimal-point", 0, read, ""},
        {"A1;204,5\nA2;202,1\n", "--delimiter semicolon --decimal-point", 1, "",
         "ostrel-report: m.txt: Line 1 holds \"204,5\": write decimal numbers with a point and "
         "no thousands separator (204.5).\n" +
             valuesColumn2},
        {"A1\t204,5\nA2\t202,1\n", "--decimal-comma", 0, read, ""},
        {"A1\t204,5\nA2\t202,1\n", "--delimiter tab --decimal-comma", 0, read, ""},
        {"model;AIC\nA1;204,5\nA2;202,1\n", "--header", 0, read, ""},
        {"model;AIC\nA1;204.5\nA2;202.1\n", "--header --decimal-point", 0, read, ""},
        {"model;AIC\nA1;204.5\nA2;202.1\n", "--header", 1, "",
         "ostrel-report: m.txt: Line 2 holds \"204.5\": with a decimal comma, write decimal "
         "numbers with a comma and no thousands separator.\nostrel-report: The AIC values were "
         "read from column 2 (\"AIC\"); choose their column with --aic-column C.\n"},
        {"model,AIC\nA1,204,5\nA2,202,1\n", "--header --decimal-comma", 2, "",
         "ostrel-report: m.txt: a decimal comma cannot be read in fields separated by commas; "
         "choose --delimiter semicolon or tab\nTry 'ostrel-report --help' for more "
         "information.\n"},
        {"A1,204,5\nA2,202,1\n", "--delimiter comma --decimal-comma", 2, "",
         "ostrel-report: a decimal comma cannot be read in fields separated by commas; choose "
         "--delimiter semicolon or tab\nTry 'ostrel-report --help' for more information.\n"},
        {"A1\t1\nA2\t2\n", "--delimiter space", 2, "",
         "ostrel-report: unknown delimiter \"space\" (use tab, comma or semicolon)\nTry "
         "'ostrel-report --help' for more information.\n"},
        // A header may name two columns alike, but the name then chooses neither.
        {"model,AIC,AIC\nx,1,2\nz,3,4\n", "--header", 2, "",
         "ostrel-report: m.txt: the columns 2 and 3 of the header are each named aic: choose one "
         "with --aic-column C.\nTry 'ostrel-report --help' for more information.\n"},
        {"model,AIC,AIC\nx,1,2\nz,3,4\n", "--header --aic-column 3", 0, "model\taic\nx\t2\nz\t4\n",
         ""},
        {"model,AIC,AIC\nx,1,2\nz,3,4\n", "--header --aic-column AIC", 2, "",
         "ostrel-report: m.txt: the columns 2 and 3 of the header share the name \"AIC\": choose "
         "one by its number.\nTry 'ostrel-report --help' for more information.\n"},
        {"m,K,AIC,K,K\nx,1,2,1,1\nz,3,4,1,1\n",
         "--header --criterion aicc --sample-size 20 --k-column K", 2, "",
         "ostrel-report: m.txt: the columns 2, 4 and 5 of the header share the name \"K\": choose "
         "one by its number.\nTry 'ostrel-report --help' for more information.\n"},
        // A first line of column names: the hint names --header, which reads the file.
        {"Model\tAIC\nA1\t204\nA2\t202\n", "", 1, "",
         "ostrel-report: m.txt: Line 1 holds no AIC value (\"AIC\"). Check the data.\n"
         "ostrel-report: If line 1 names the columns, use --header.\n"},
        {"Model\tAIC\nA1\t204\nA2\t202\n", "--header", 0, "model\taic\nA1\t204\nA2\t202\n", ""},
        {"model;AIC\nA1;204,5\nA2;202,1\n", "--delimiter semicolon", 1, "",
         "ostrel-report: m.txt: Line 1 holds no AIC value (\"AIC\"). Check the data.\n"
         "ostrel-report: If line 1 names the columns, use --header.\n"},
        // No hint where line 1 holds a number, or line 2 is refused too.
        {"Model\t2021\nA1\t204,5\nA2\t202\n", "", 1, "",
         "ostrel-report: m.txt: Line 2 holds \"204,5\": write decimal numbers with a point and no "
         "thousands separator (204.5).\n" +
             valuesColumn2 +
             "ostrel-report: To read numbers written with a decimal comma, use --decimal-comma.\n"},
        {"Model\tAIC\nA1\t204,5\nA2\t202\n", "", 1, "",
         "ostrel-report: m.txt: Line 1 holds no AIC value (\"AIC\"). Check the data.\n" +
             valuesColumn2},
        {"Model\tAIC 2\nA1\t204\nA2\t202\n", "", 1, "",
         "ostrel-report: m.txt: Line 1 holds no AIC value (\"AIC 2\"). Check the data.\n"
         "ostrel-report: If line 1 names the columns, use --header.\n"},
    };
    for (const TsvCase& c : cases)
        expectTsv(c);
}

// A header's names say which column holds what: a column named for one role is never read for
// another by its place, and where no name says which column holds the values of a table of
// more than two columns, the command asks which. Each case gives the first two columns of the
// table, or the message.
TEST_F(ReportCommandEndToEnd, HeadersAreReadByTheirColumnNames) {
    const std::string usage = "\nTry 'ostrel-report --help' for more information.\n";
    const std::string m = "ostrel-report: m.txt: ";
    const TsvCase cases[] = {
        // K before the AIC: the AIC is read, not K.
        {"model,K,AIC\nm1,2,100\nm2,3,102\n", "--header", 0, "model\taic\nm1\t100\nm2\t102\n", ""},
        // R's write.csv(AIC(m1, m2)): the row names are the models, df is K.
        {"\"\",\"df\",\"AIC\"\n\"m1\",2,100\n\"m2\",3,102\n", "--header", 0,
         "model\taic\nm1\t100\nm2\t102\n", ""},
        {"\"\",\"df\",\"AIC\"\n\"m1\",2,100\n\"m2\",3,102\n",
         "--header --criterion aicc --sample-size 20", 0, "model\taic\nm1\t100\nm2\t102\n", ""},
        // The same through write.csv2, with a decimal comma.
        {"\"\";\"df\";\"AIC\"\n\"m1\";2;100,5\n\"m2\";3;102\n", "--header", 0,
         "model\taic\nm1\t100.5\nm2\t102\n", ""},
        // ln L and K and no AIC: the AIC is -2 ln L + 2K (100 and 98).
        {"model,logLik,K\nm1,-48,2\nm2,-46,3\n", "--header", 0, "model\taic\nm1\t100\nm2\t98\n",
         ""},
        // AICcmodavg's aictab: ranked by its AICc as they are, never by a derived column.
        {"Modnames,K,AICc,Delta_AICc,ModelLik,AICcWt,LL,Cum.Wt\nm1,2,100,0,1,0.73,-48,0.73\n"
         "m2,3,102,2,0.37,0.27,-48,1\n",
         "--header", 0, "model\taicc\nm1\t100\nm2\t102\n", ""},
        // ... or by another criterion, worked out from its ln L and K.
        {"Modnames,K,AICc,Delta_AICc,ModelLik,AICcWt,LL,Cum.Wt\nm1,2,100,0,1,0.73,-48,0.73\n"
         "m2,3,102,2,0.37,0.27,-48,1\n",
         "--header --criterion bic --sample-size 30", 0, "model\taic\nm1\t100\nm2\t102\n", ""},
        // Formulas in column 2 are passed over for the column named AIC.
        {"model,formula,AIC\nm1,y ~ a,100\nm2,y ~ a + b,102\n", "--header", 0,
         "model\taic\nm1\t100\nm2\t102\n", ""},
        {"model,formula,value\nm1,y ~ a,100\nm2,y ~ a + b,102\n", "--header", 2, "",
         m +
             "the header names no column of the values (aic; another criterion's: aicc, bic, "
             "qaic or qaicc; or ln L: loglik, ll or log_likelihood); its columns are \"model\", "
             "\"formula\", \"value\": choose one with --aic-column C, or --loglik-column C for "
             "ln L." +
             usage},
        // Two columns: the second holds the values, unless its name says it holds a weight.
        {"x,y\nm1,100\nm2,102\n", "--header", 0, "model\taic\nm1\t100\nm2\t102\n", ""},
        {"model,weight\nm1,0.7\nm2,0.3\n", "--header", 2, "",
         m +
             "the header names no column of the values (aic; another criterion's: aicc, bic, "
             "qaic or qaicc; or ln L: loglik, ll or log_likelihood); its columns are \"model\", "
             "\"weight\": choose one with --aic-column C, or --loglik-column C for ln L." +
             usage},
        {"model,AIC,AIC\nx,1,2\nz,3,4\n", "--header", 2, "",
         m +
             "the columns 2 and 3 of the header are each named aic: choose one with --aic-column "
             "C." +
             usage},
        {"model,K,df,AIC\nm1,2,2,100\nm2,3,3,102\n", "--header --criterion bic --sample-size 9", 2,
         "",
         m +
             "the columns 2 and 3 of the header are each named k, df or npar: choose one with "
             "--k-column C." +
             usage},
        // n from its column where no --sample-size gives it.
        {"model,AIC,K,nobs\nm1,100,2,30\nm2,102,3,30\n", "--header --criterion aicc", 0,
         "model\taic\nm1\t100\nm2\t102\n", ""},
        {"model,AIC,K\nm1,100,2\nm2,102,3\n", "--header --criterion aicc", 2, "",
         m +
             "the criterion needs the sample size n, and the header names no column of it (n or "
             "nobs); its columns are \"model\", \"AIC\", \"K\": give it with --sample-size N or "
             "--n-column C." +
             usage},
        // A quoted tab does not part a header of commas.
        {"model,AIC,\"note\there\"\nm1,100,x\nm2,102,y\n", "--header", 0,
         "model\taic\nm1\t100\nm2\t102\n", ""},
        // A refused field names its column and the option that chooses another.
        {"model,AIC,K\nm1,100,-102.37\nm2,102,3\n", "--header --criterion aicc --sample-size 32", 1,
         "",
         m + "Line 2 holds K \"-102.37\": K, the number of estimated parameters, must be a whole "
             "number from 0 to 4503599627370496.\nostrel-report: K was read from column 3 "
             "(\"K\"); choose its column with --k-column C.\n"},
        {"m1\t100\nm2\t102,5\n", "", 1, "",
         m + "Line 2 holds \"102,5\": write decimal numbers with a point and no thousands "
             "separator (102.5).\nostrel-report: The AIC values were read from column 2; choose "
             "their column with --aic-column C.\nostrel-report: To read numbers written with a "
             "decimal comma, use --decimal-comma.\n"},
        {"model,BIC\nm1,x\nm2,102\n", "--header --label BIC", 1, "",
         m + "Line 2 holds no BIC value (\"x\"). Check the data.\nostrel-report: The BIC values "
             "were read from column 2 (\"BIC\"); choose their column with --aic-column C.\n"},
        {"m1\t1e999\nm2\t102\n", "--label BIC", 1, "",
         m + "Line 1: the BIC value is out of range. Check the data.\n"},
        // Two models of one name cannot be told apart.
        {"model,AIC\nm1,100\nm2,102\nm1,101\n", "--header", 1, "",
         m + "Line 4 names the model \"m1\" that line 2 names too: give each model a name of its "
             "own.\n"},
        {"m1\t100\nm2\t102\nm2\t101\n", "", 1, "",
         m + "Line 3 names the model \"m2\" that line 2 names too: give each model a name of its "
             "own.\n"},
        // Columns that come with options, and K under the AIC.
        {"model,AIC,K\nm1,100,2\nm2,102,3\n", "--header --columns model,rank", 2, "",
         "ostrel-report: no column \"rank\" in this table without --sort (use model, aic, "
         "delta_aic, weight, evidence_ratio, log10_evidence_ratio)" +
             usage},
        {"m1\t100\t2\nm2\t102\t3\n", "--criterion aic --k-column 3 --columns model,k", 0,
         "model\tk\nm1\t2\nm2\t3\n", ""},
        {"m1\t100\nm2\t102\n", "--label weight", 2, "",
         "ostrel-report: --label weight would name the values as the column weight is named: "
         "choose another name" +
             usage},
    };
    for (const TsvCase& c : cases)
        expectTsv(c);
}

// Log-likelihoods with K give the tables of the AIC values -2 ln L + 2K to the last digit,
// under every criterion, when those AIC values are exact in binary (204.5 from -100.25 and
// K = 2); the tables add ln L after K, worked back from the AIC.
TEST_F(ReportCommandEndToEnd, LogLikelihoodsGiveTheTablesOfTheirAic) {
    const std::string aic = "'" +
                            write("aic.txt", "A1\t204.5\t2\nA2\t202\t6\nB1\t206.25\t3\n"
                                             "B2\t206\t4\nC1\t215\t1\n")
                                .string() +
                            "'";
    const std::string logLik =
        "--header --loglik-column logLik --k-column K '" +
        write("loglik.csv", "model,K,logLik\nA1,2,-100.25\nA2,6,-95\nB1,3,-100.125\n"
                            "B2,4,-99\nC1,1,-106.5\n")
            .string() +
        "'";
    for (const auto& [criterion, key] :
         {std::pair{"--criterion aicc --sample-size 20", "aicc"},
          std::pair{"--criterion BIC --sample-size 20", "bic"},
          std::pair{"--criterion qaic --c-hat 1.5", "qaic"},
          std::pair{"--criterion qaicc --c-hat 1.5 --sample-size 20", "qaicc"}}) {
        // A paper's table shows ln L by default only where the file gave it.
        const std::string paperWithLogLik = "-f markdown --columns model,k,log_likelihood," +
                                            std::string(key) + ",delta_" + key + ",weight";
        for (const auto& [format, formatForAic] :
             {std::pair{"-f tsv --sort", "-f tsv --sort"}, std::pair{"-f json", "-f json"},
              std::pair{"-f csv", "-f csv"}, std::pair{"-f markdown", paperWithLogLik.c_str()}}) {
            const CommandResult fromAic =
                run(std::string(criterion) + " " + formatForAic + " " + aic);
            const CommandResult fromLogLik =
                run(std::string(criterion) + " " + format + " " + logLik);
            ASSERT_EQ(fromLogLik.status, 0) << fromLogLik.err;
            EXPECT_EQ(fromLogLik.out, fromAic.out) << criterion << " " << format;
        }
    }
    // Under the AIC itself K is read only for ln L: the table gains k and log_likelihood.
    const CommandResult table = run("-f tsv " + logLik + " | cut -f 1-5");
    EXPECT_EQ(table.out, "model\taic\tk\tlog_likelihood\tdelta_aic\n"
                         "A1\t204.5\t2\t-100.25\t2.5\n"
                         "A2\t202\t6\t-95\t0\n"
                         "B1\t206.25\t3\t-100.125\t4.25\n"
                         "B2\t206\t4\t-99\t4\n"
                         "C1\t215\t1\t-106.5\t13\n");
    const CommandResult paper = run("-f markdown --columns model,k,log_likelihood,delta_aic "
                                    "--digits 1 " +
                                    logLik);
    EXPECT_NE(paper.out.find("| A1    |   2 | -100.3 |                   2.5 |"), std::string::npos)
        << paper.out;
    // The paper's tables show the ln L the file gave, on one line of heading in LaTeX.
    EXPECT_EQ(run("-f markdown " + logLik + " | head -n 3").out,
              "| Model |    AIC |   K |    ln L | $\\mathrm{\\Delta AIC}$ | weight |\n"
              "| :---- | -----: | --: | ------: | --------------------: | -----: |\n"
              "| A1    | 204.50 |   2 | -100.25 |                  2.50 |  0.186 |\n");
    EXPECT_EQ(run("-f latex " + logLik + " | sed -n 3p").out,
              "Model &    AIC & K &      ln L & $\\Delta$AIC &   weight \\\\\n");
    // Refusals name the log-likelihood, and K is needed to work out the AIC.
    const std::string file = write("m.txt", "A1\tnone\t2\nA2\t-95\t6\n").string();
    EXPECT_EQ(run("--loglik-column 2 '" + file + "'").err,
              "ostrel-report: m.txt: Line 1 holds no log-likelihood value (\"none\"). Check the "
              "data.\nostrel-report: The log-likelihoods were read from column 2; choose their "
              "column with --loglik-column C.\n");
    write("m.txt", "A1\t-100.25\nA2\t-95\t6\n");
    EXPECT_EQ(run("--loglik-column 2 '" + file + "'").err,
              "ostrel-report: m.txt: Line 1 holds no K value. Check the data.\nostrel-report: K "
              "was read from column 3; choose its column with --k-column C.\n");
}

// Each model's n: one n for all serves as --sample-size, to the last digit; models fitted to
// different numbers of observations are refused, whatever the criterion, naming both lines.
TEST_F(ReportCommandEndToEnd, EachModelsSampleSize) {
    const std::string equal = "model\tAIC\tK\tnobs\nA1\t204\t2\t20\nA2\t202\t6\t20\n"
                              "B1\t206\t3\t20\n";
    const fs::path file = write("n.tsv", equal);
    for (const std::string criterion : {"aicc", "bic", "qaicc --c-hat 2"}) {
        const std::string options = "--header --criterion " + criterion + " -f tsv ";
        const CommandResult fromColumn = run(options + "--n-column nobs '" + file.string() + "'");
        ASSERT_EQ(fromColumn.status, 0) << fromColumn.err;
        EXPECT_EQ(fromColumn.out, run(options + "--sample-size 20 '" + file.string() + "'").out);
    }
    const std::string unequal =
        ": models fitted to different observations cannot be compared by these criteria.\n";
    const std::string nColumn =
        "ostrel-report: n was read from column 4; choose its column with --n-column C.\n";
    const struct {
        std::string bytes;
        std::string arguments;
        std::string err;
    } refused[] = {
        {"A1\t204\t2\t20\nA2\t202\t6\t20\nB1\t206\t3\t21\n", "--criterion aicc --n-column 4",
         "Line 3 gives n = 21 but line 1 gives n = 20" + unequal},
        // The AIC takes no n, but the models must still share their observations.
        {equal + "C1\t214\t1\t19\n", "--header --n-column nobs",
         "Line 5 gives n = 19 but line 2 gives n = 20" + unequal},
        {"A1\t204\t2\t20\nA2\t202\t19\t20\n", "--criterion aicc --n-column 4",
         "Line 2: AICc needs more observations than K + 1 (n = 20, K = 19).\n"},
        {"A1\t204\t2\t20,5\nA2\t202\t6\t20\n", "--criterion aicc --n-column 4",
         "Line 1 holds n \"20,5\": n, the number of observations, must be a whole number from 1 "
         "to 4503599627370496.\n" +
             nColumn},
        {"A1\t204\t2\t0\nA2\t202\t6\t0\n", "--criterion bic --n-column 4",
         "Line 1 holds n \"0\": n, the number of observations, must be a whole number from 1 to "
         "4503599627370496.\n" +
             nColumn},
        {"A1\t204\t2\t20\nA2\t202\t6\n", "--criterion aicc --n-column 4",
         "Line 2 holds no n value. Check the data.\n" + nColumn},
    };
    for (const auto& c : refused) {
        const fs::path m = write("m.txt", c.bytes);
        const CommandResult result = run(c.arguments + " '" + m.string() + "'");
        EXPECT_EQ(result.status, 1) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
        EXPECT_EQ(result.err, "ostrel-report: m.txt: " + c.err) << c.arguments;
    }
}

TEST_F(ReportCommandEndToEnd, UnreadableFileExitsOne) {
    const CommandResult missing = run("'" + (dir_ / "absent.txt").string() + "'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("absent.txt"), std::string::npos);

    const CommandResult folder = run("'" + dir_.string() + "'");
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("folder"), std::string::npos);
}

// One column given two roles would read the names as values, or an estimate as its own
// standard error, and write figures that look right: the options refuse it by number or by
// name, and the header where a name and a number turn out to be one column.
TEST_F(ReportCommandEndToEnd, AColumnChosenForTwoRolesIsAUsageError) {
    const std::string file = example("averaging-example.tsv");
    const std::string each = ": choose a column of its own for each.";
    const struct {
        std::string arguments;
        std::string reason;
    } cases[] = {
        {"--name-column 2 --aic-column 2",
         "the column 2 is chosen for both the names (--name-column) and the values "
         "(--aic-column)" +
             each},
        {"--aic-column 3 --k-column 3 --criterion aicc --sample-size 20",
         "the column 3 is chosen for both the values (--aic-column) and K (--k-column)" + each},
        {"--loglik-column 2 --k-column 2",
         "the column 2 is chosen for both ln L (--loglik-column) and K (--k-column)" + each},
        {"--name-column 3 --n-column 3 --criterion bic",
         "the column 3 is chosen for both the names (--name-column) and n (--n-column)" + each},
        {"--header --average 4=4",
         "the column 4 is chosen for both the estimate of --average 4=4 and the standard error "
         "of --average 4=4" +
             each},
        {"--header --average b_age=se_age --average b_sex=se_age",
         "the column \"se_age\" is chosen for both the standard error of --average "
         "b_age=se_age and the standard error of --average b_sex=se_age" +
             each},
        {"--header --average b_age=se_age --importance --terms-column b_age",
         "the column \"b_age\" is chosen for both the estimate of --average b_age=se_age and "
         "the terms (--terms-column)" +
             each},
        {"--header --aic-column AIC --average AIC=se_age",
         "the column \"AIC\" is chosen for both the values (--aic-column) and the estimate of "
         "--average AIC=se_age" +
             each},
        // Only the header tells that these are one column.
        {"--header --name-column model --aic-column 1",
         "averaging-example.tsv: the column 1 (\"model\") is chosen for both the names "
         "(--name-column) and the values (--aic-column)" +
             each},
        {"--header --average b_age=4",
         "averaging-example.tsv: the column 4 (\"b_age\") is chosen for both the estimate of "
         "--average b_age=4 and the standard error of --average b_age=4" +
             each},
        {"--header --k-column K --criterion aicc --sample-size 20 --average 3=se_age",
         "averaging-example.tsv: the column 3 (\"K\") is chosen for both K (--k-column) and the "
         "estimate of --average 3=se_age" +
             each},
        {"--header --average b_age=se_age --importance --terms-column 4",
         "averaging-example.tsv: the column 4 (\"b_age\") is chosen for both the estimate of "
         "--average b_age=se_age and the terms (--terms-column)" +
             each},
    };
    for (const auto& c : cases) {
        const CommandResult result = run(c.arguments + " " + file);
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_TRUE(result.out.empty()) << c.arguments;
        EXPECT_EQ(result.err, "ostrel-report: " + c.reason +
                                  "\nTry 'ostrel-report --help' for more information.\n")
            << c.arguments;
    }
    // A column the options choose once, and the header finds for another role by its name,
    // stays as it was: --average reads the AIC's column as an estimate, and K's as its error.
    const CommandResult found = run("--header --average 2=3 -f tsv " + file);
    EXPECT_EQ(found.status, 0) << found.err;
}

// The reason on one line, then where to look, and nothing on standard output.
TEST_F(ReportCommandEndToEnd, UsageErrorsExitTwoWithTheReason) {
    const std::string level = "the confidence level must be a number between 0 and 1, such as "
                              "0.95, not ";
    const struct {
        std::string arguments;
        std::string reason;
    } cases[] = {
        {"", "no file given"},
        {"-n 1 " + example(), "the count must be a whole number of at least 2, not \"1\""},
        {"-f xml " + example(),
         "unknown format \"xml\" (use text, tsv, csv, json, markdown, latex or svg)"},
        {"--what", "unknown option --what"},
        {"--confidence 1 " + example(), level + "\"1\""},
        {"--confidence=0 " + example(), level + "\"0\""},
        {"--confidence 95% " + example(), level + "\"95%\""},
        {example() + " --confidence", "option --confidence needs a value"},
        {"--criterion aicc " + example(),
         "--criterion aicc needs the sample size n: add --sample-size N or --n-column C"},
        {"--criterion qaic --c-hat 0.5 " + example(),
         "c-hat must be a number of at least 1, such as 1.8, not \"0.5\""},
        {"--columns model,rank -f tsv " + example(),
         "no column \"rank\" in this table without --sort (use model, aic, delta_aic, weight, "
         "evidence_ratio, log10_evidence_ratio)"},
        {"--columns model,,weight -f tsv " + example(),
         "--columns takes column names parted by commas, not \"model,,weight\""},
        {"--columns model " + example(),
         "--columns is used only by -f tsv, csv, json, markdown and latex"},
        {"--digits 3 -f tsv " + example(), "--digits is used only by -f markdown and latex"},
        {"--digits -1 -f latex " + example(),
         "--digits takes a whole number from 0 to 6, not \"-1\""},
        {"--header --aic-column 5 " + example(),
         "worked-example.txt: the header has no column 5; its columns are \"A1\", \"204\"."},
        // The summary tables' columns, by their own names.
        {"--average 4=5 --columns model,weight -f tsv " + example(),
         "no column \"model\" in the averages table (use parameter, models, sum_of_weights, "
         "estimate, se, lower, upper, full_estimate, full_se, full_lower, full_upper)"},
        {"--importance --terms-column 4 --columns term,estimate -f markdown " + example(),
         "no column \"estimate\" in the importance table (use term, models, sum_of_weights)"},
        {"--average 4=5 --importance --columns parameter,weight -f csv " + example(),
         "no column \"weight\" in the averages table (use parameter, models, sum_of_weights, "
         "estimate, se, lower, upper, full_estimate, full_se, full_lower, full_upper)"},
        {"--average 4=5 --columns parameter,se,parameter -f json " + example(),
         "the column \"parameter\" is named twice"},
        {"--columns model,weight,model -f tsv " + example(), "the column \"model\" is named twice"},
        {"--average 4=5 --importance --columns parameter -f latex " + example(),
         "--columns names the columns of one table, and --average with --importance writes two "
         "in -f latex: run the command once for each table"},
        {"--average 4=5 --columns parameter " + example(),
         "--columns is used only by -f tsv, csv, json, markdown and latex"},
        {"--average 4=5 --digits 2 -f csv " + example(),
         "--digits is used only by -f markdown and latex"},
    };
    for (const auto& c : cases) {
        const CommandResult result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments;
        EXPECT_TRUE(result.out.empty()) << c.arguments;
        EXPECT_EQ(result.err, "ostrel-report: " + c.reason +
                                  "\nTry 'ostrel-report --help' for more information.\n")
            << c.arguments;
    }
}

// Every way of handing over the data in one pass gives the same table as the file itself.
TEST_F(ReportCommandEndToEnd, PipesFifosAndStandardInputReadLikeFiles) {
    struct Case {
        const char* label;
        std::string script;
    };
    const Case cases[] = {
        {"pipe to -", "cat \"$EXAMPLE\" | \"$REPORT\" -f tsv -"},
        {"pipe to - with a count", "cat \"$EXAMPLE\" | \"$REPORT\" -n 5 -f tsv -"},
        {"pipe to /dev/stdin", "cat \"$EXAMPLE\" | \"$REPORT\" -f tsv /dev/stdin"},
        {"pipe to /dev/stdin with a count",
         "cat \"$EXAMPLE\" | \"$REPORT\" -f tsv -n 5 /dev/stdin"},
        {"file as standard input", "\"$REPORT\" -f tsv - < \"$EXAMPLE\""},
        {"FIFO", "mkfifo f && { cat \"$EXAMPLE\" > f & } && \"$REPORT\" -f tsv f"},
        {"FIFO with a count",
         "mkfifo f && { cat \"$EXAMPLE\" > f & } && \"$REPORT\" -f tsv -n 5 f"},
    };
    const CommandResult direct = run("-f tsv " + example());
    ASSERT_EQ(direct.status, 0) << direct.err;
    for (const Case& c : cases) {
        fs::remove(dir_ / "f");
        const CommandResult result = runScript(c.script);
        EXPECT_EQ(result.status, 0) << c.label << ": " << result.err;
        EXPECT_EQ(result.out, direct.out) << c.label;
    }
}

TEST_F(ReportCommandEndToEnd, StandardInputIsNamedInReportsAndMessages) {
    const CommandResult report = runScript("\"$REPORT\" - < \"$EXAMPLE\"");
    EXPECT_NE(report.out.find("\r\nFile: standard input\r\n"), std::string::npos) << report.out;
    const CommandResult refused = runScript("printf 'A\\t1\\n' | \"$REPORT\" -");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("standard input: The file holds fewer than 2 models"),
              std::string::npos)
        << refused.err;
}

// The writer keeps the FIFO open for a minute after the two lines: the report must come at once.
TEST_F(ReportCommandEndToEnd, ACountOnAPipeThatStaysOpenAnswersWhenTheLinesHaveCome) {
    const CommandResult result =
        runScript("mkfifo f\n"
                  "sh -c 'printf \"A\\t1\\nB\\t2\\n\"; exec sleep 60' > f &\n"
                  "writer=$!\n"
                  "timeout 20 \"$REPORT\" -n 2 -f tsv f\n"
                  "status=$?\n"
                  "kill $writer\n"
                  "exit $status\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "model\taic\tdelta_aic\tweight\tevidence_ratio\tlog10_evidence_ratio\n"
              "A\t1\t0\t0.6224593312018546\t1\t0\n"
              "B\t2\t1\t0.37754066879814546\t1.6487212707001282\t0.21714724095162588\n");
}

// Without a count the whole input is read, but a refused line ends the reading there.
TEST_F(ReportCommandEndToEnd, AnEndlessStreamOfNoiseIsRefusedAtOnce) {
    const CommandResult result = runScript("timeout 20 \"$REPORT\" /dev/urandom");
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("ostrel-report: urandom: Line "), std::string::npos) << result.err;
}

// A script replaces the model file (writes a new one, then renames it over the old) and cuts it
// short in place, over and over, while reports of it run: each report is the table of one whole
// version of the file with exit status 0, or the refusal that says the file changed, with exit
// status 1 and nothing on standard output; never a table partly of one version and partly of
// another. The file is large enough to be read in two halves.
TEST_F(ReportCommandEndToEnd, AFileChangedWhileReadIsReadWholeOrRefused) {
    const auto version = [](const std::string& prefix, int models) {
        std::string text;
        for (int i = 0; i < models; ++i)
            text += prefix + std::to_string(i) + "\t" + std::to_string(i % 997) + ".5\n";
        return text;
    };
    const std::string older = version("old", 70'000);
    const std::size_t cut = older.find('\n', older.size() / 3) + 1;
    write("old.txt", older);
    write("new.txt", version("new", 48'000));
    write("cut.txt", older.substr(0, cut));
    std::set<std::string> tables;
    for (const char* name : {"old.txt", "new.txt", "cut.txt"}) {
        const CommandResult table = run("-f tsv '" + (dir_ / name).string() + "'");
        ASSERT_EQ(table.status, 0) << table.err;
        tables.insert(table.out);
    }
    ASSERT_EQ(tables.size(), 3u);
    write("models.txt", older);

    constexpr int kRuns = 20;
    const CommandResult script =
        runScript("while [ ! -e stop ]; do\n"
                  "  cp old.txt staged.txt && mv staged.txt models.txt\n"
                  "  truncate -s " +
                  std::to_string(cut) +
                  " models.txt\n"
                  "  cp new.txt staged.txt && mv staged.txt models.txt\n"
                  "done &\n"
                  "for run in $(seq " +
                  std::to_string(kRuns) +
                  "); do\n"
                  "  \"$REPORT\" -f tsv models.txt > out.$run 2> err.$run; echo $? > status.$run\n"
                  "done\n"
                  "touch stop\n"
                  "wait\n");
    ASSERT_EQ(script.status, 0) << script.err;
    const std::string changed =
        "ostrel-report: models.txt: " + ostrel::messages::kChangedWhileRead.text() + "\n";
    int refused = 0;
    for (int run = 1; run <= kRuns; ++run) {
        const std::string number = std::to_string(run);
        const std::string status = slurp(dir_ / ("status." + number));
        const std::string out = slurp(dir_ / ("out." + number));
        const std::string err = slurp(dir_ / ("err." + number));
        if (status == "1\n") {
            EXPECT_EQ(out, "") << "run " << run;
            EXPECT_EQ(err, changed) << "run " << run;
            ++refused;
            continue;
        }
        EXPECT_EQ(status, "0\n") << "run " << run << ": " << err;
        EXPECT_TRUE(tables.contains(out))
            << "run " << run << ": a table of " << std::ranges::count(out, '\n') << " lines";
    }
    // The file changes all the time, so most reports are refused: none would mean none was tried.
    EXPECT_GT(refused, 0);
}

TEST_F(ReportCommandEndToEnd, EveryFailedWriteExitsOneWithAMessage) {
    struct Case {
        std::string arguments;
        std::string redirection;
        std::string reason;
    };
    const Case cases[] = {
        {"\"$EXAMPLE\"", ">/dev/full", "No space left on device"},
        {"-f tsv \"$EXAMPLE\"", ">/dev/full", "No space left on device"},
        {"-f json \"$EXAMPLE\"", ">/dev/full", "No space left on device"},
        {"-f markdown \"$EXAMPLE\"", ">/dev/full", "No space left on device"},
        {"-f latex \"$EXAMPLE\"", ">/dev/full", "No space left on device"},
        {"-f svg \"$EXAMPLE\"", ">/dev/full", "No space left on device"},
        {"-f svg \"$EXAMPLE\"", ">&-", "Bad file descriptor"},
        {"--help", ">/dev/full", "No space left on device"},
        {"--version", ">/dev/full", "No space left on device"},
        {"-f tsv \"$EXAMPLE\"", ">&-", "Bad file descriptor"},
        {"--help", ">&-", "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        const CommandResult result = runScript("\"$REPORT\" " + c.arguments + " " + c.redirection);
        const std::string label = c.arguments + " " + c.redirection;
        EXPECT_EQ(result.status, 1) << label;
        EXPECT_EQ(result.err, "ostrel-report: the output could not be written: " + c.reason + "\n")
            << label;
    }
}

TEST_F(ReportCommandEndToEnd, HelpAndVersion) {
    EXPECT_EQ(run("--version").out, "ostrel-report 2.1\n");
    const CommandResult help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: ostrel-report"), std::string::npos);
}

} // namespace
