// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real ostrel-report binary and checks its output streams and exit status.
#include "ScratchFolder.h"
#include "WorkedExampleReport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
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
    CommandResult run(const std::string& arguments) {
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        const std::string command = std::string("'") + OSTREL_REPORT_BINARY + "' " + arguments +
                                    " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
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
         std::vector<std::string>{"", "-n 1 " + example(), "-f xml " + example(), "--what"}) {
        const CommandResult result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments;
        EXPECT_TRUE(result.out.empty()) << arguments;
        EXPECT_NE(result.err.find("ostrel-report: "), std::string::npos) << arguments;
    }
}

TEST_F(ReportCommandEndToEnd, HelpAndVersion) {
    EXPECT_EQ(run("--version").out, "ostrel-report 2.1\n");
    const CommandResult help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: ostrel-report"), std::string::npos);
}

} // namespace
