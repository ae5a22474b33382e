// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real ostrel-report binary and checks its output streams and exit status.
#include "ScratchFolder.h"
#include "WorkedExampleReport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

    static std::string example() {
        return std::string("'") + OSTREL_EXAMPLES_DIR + "/worked-example.txt'";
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
         "cumulative_weight\nA2\t202\t0\t0.6093738418751871\t1\t0\t1\t0.6093738418751872\nA1\t"},
        {"--confidence=0.9 --format csv",
         "model,aic,delta_aic,weight,evidence_ratio,log10_evidence_ratio,rank,cumulative_weight,"
         "in_confidence_set\r\nA2,202,0,0.6093738418751871,1,0,1,0.6093738418751872,true\r\nA1,"},
        {"-f json --confidence 0.5",
         "[\n  {\"model\": \"A2\", \"aic\": 202, \"delta_aic\": 0, \"weight\": 0.6093738418751871, "
         "\"evidence_ratio\": 1, \"log10_evidence_ratio\": 0, \"rank\": 1, \"cumulative_weight\": "
         "0.6093738418751872, \"in_confidence_set\": true},\n  {\"model\": \"A1\", "},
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
        {"-f markdown", "| Model |    AIC | \u2206AIC | weight |     ER | log10 ER |\n"
                        "| :---- | -----: | ---: | -----: | -----: | -------: |\n"
                        "| A1    | +204.0 |  2.0 | 0.2242 |   2.72 |   0.4343 |\n"},
        {"--sort -f markdown", "| Model |    AIC | \u2206AIC | weight |     ER | log10 ER | rank "
                               "| cumulative weight |\n"},
        {"--confidence 0.9 --format=latex",
         "\\begin{tabular}{lrrrrrrrl}\n\\toprule\nModel &    AIC & $\\Delta$AIC & weight &     "
         "ER & log10 ER & rank & cumulative weight & in confidence set \\\\\n\\midrule\nA2    "
         "& +202.0 &"},
        {"-f svg", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "},
    };
    for (const Case& c : cases) {
        const CommandResult result = run(c.arguments + " " + example());
        ASSERT_EQ(result.status, 0) << c.arguments << ": " << result.err;
        EXPECT_TRUE(result.err.empty()) << c.arguments;
        EXPECT_TRUE(result.out.starts_with(c.start)) << c.arguments << ":\n" << result.out;
    }
    const std::string svg = run("-f svg " + example()).out;
    EXPECT_NE(svg.find("<title>Akaike weights by AIC: worked-example.txt</title>"),
              std::string::npos);
    EXPECT_LT(svg.find(">A2</text>"), svg.find(">A1</text>"));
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

// The help shows a ranked table: it must be what the command really writes.
TEST_F(ReportCommandEndToEnd, HelpExampleIsTheRealOutput) {
    const CommandResult table = run("--confidence 0.9 -f tsv " + example() + " | cut -f 1,2,4,7-9");
    ASSERT_EQ(table.status, 0) << table.err;
    std::string indented;
    std::istringstream lines(table.out);
    for (std::string line; std::getline(lines, line);)
        indented += "  " + line + "\n";
    const std::string help = run("--help").out;
    EXPECT_NE(help.find("  $ ostrel-report --confidence 0.9 -f tsv worked-example.txt | cut -f "
                        "1,2,4,7-9\n" +
                        indented),
              std::string::npos)
        << indented;
}

TEST_F(ReportCommandEndToEnd, RefusedDataExitsOneWithTheLineAndNoOutput) {
    struct Case {
        std::string bytes;
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"Model\tAIC\nA\t1\nB\t2\n", "", "m.txt: Line 1 holds no AIC value"},
        {"A\t1\nB\t2\n", "-n 3", "m.txt: Line 3 is missing"},
        {"A\t1\nB\t1e999\n", "", "m.txt: Line 2 holds an AIC value out of range"},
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
    for (const Case& c : cases) {
        const fs::path file = write("m.txt", c.bytes);
        const CommandResult result = run(c.arguments + " '" + file.string() + "'");
        EXPECT_EQ(result.status, 1) << c.message;
        EXPECT_TRUE(result.out.empty()) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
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

TEST_F(ReportCommandEndToEnd, UsageErrorsExitTwo) {
    for (const std::string& arguments :
         std::vector<std::string>{"", "-n 1 " + example(), "-f xml " + example(), "--what",
                                  "--confidence 1 " + example(), "--confidence=0 " + example(),
                                  "--confidence 95% " + example(), example() + " --confidence"}) {
        const CommandResult result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_TRUE(result.out.empty()) << arguments;
        EXPECT_NE(result.err.find("ostrel-report: "), std::string::npos) << arguments;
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
