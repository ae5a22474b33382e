// SPDX-License-Identifier: GPL-3.0-or-later
// Memory that runs out on a worker thread reaches the caller as std::bad_alloc, and
// ostrel-report tells it as it tells any lack of memory, never ending in std::terminate.
#include "CaseName.h"
#include "FixedThreads.h"
#include "ModelSetFixture.h"
#include "ScratchFolder.h"
#include "WorkerAllocationFailure.h"
#include "cli/ReportCommand.h"
#include "files/ModelFileReader.h"
#include "messages/Messages.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "writing/ReportTime.h"
#include "writing/TableExport.h"

#include <gtest/gtest.h>
#include <new>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// Enough models for the ranking to be sorted on two threads and the rows written in many batches.
constexpr std::size_t kModels = 100'000;

ModelSet manyModels() {
    std::vector<double> aics(kModels);
    for (std::size_t i = 0; i < kModels; ++i)
        aics[i] = static_cast<double>((i * 7919) % 10'007) / 8;
    return test::modelSet(aics);
}

std::string modelFileText() {
    std::string text;
    for (std::size_t i = 0; i < kModels; ++i)
        text += "M" + std::to_string(i) + "\t" + std::to_string((i * 7919) % 10'007) + ".25\n";
    return text;
}

TEST(WorkerMemory, TheRankingsSortThrowsToTheCaller) {
    const ModelSet set = manyModels();
    const Statistics statistics = test::computed(set);
    const test::FixedThreads twoThreads(2);
    const test::WorkerAllocationFailure failure;
    EXPECT_THROW(Ranking::bestFirst(set, statistics), std::bad_alloc);
    EXPECT_GT(test::WorkerAllocationFailure::refusals(), 0u);
}

// The row writers take every buffer they need on the calling thread before the first byte goes
// out, so their workers never ask for memory and the output is whole.
TEST(WorkerMemory, TheRowWritersAskNoMemoryOfTheirWorkers) {
    const ModelSet set = manyModels();
    const Statistics statistics = test::computed(set);
    const test::FixedThreads fourThreads(4);
    std::ostringstream expected;
    TableExport::write(expected, TableExport::Format::Tsv, set, statistics);
    std::ostringstream out;
    {
        const test::WorkerAllocationFailure failure;
        TableExport::write(out, TableExport::Format::Tsv, set, statistics);
        EXPECT_EQ(test::WorkerAllocationFailure::refusals(), 0u);
    }
    EXPECT_EQ(out.str(), expected.str());
}

using WorkerMemoryFileTest = test::ScratchFolder;

// The half read on the other thread fails, so the file is read again in one pass.
TEST_F(WorkerMemoryFileTest, AFileReadInHalvesIsReadInOnePassInstead) {
    const fs::path file = write("models.txt", modelFileText());
    ASSERT_GE(fs::file_size(file), ModelFileReader::kSplitReadBytes);
    const test::FixedThreads twoThreads(2);
    ModelFileReader::Result read;
    {
        const test::WorkerAllocationFailure failure;
        read = ModelFileReader::read(file, ModelFileReader::Options{});
        EXPECT_GT(test::WorkerAllocationFailure::refusals(), 0u);
    }
    ASSERT_TRUE(std::holds_alternative<ModelSet>(read))
        << std::get<ModelFileReader::Failure>(read).message;
    const ModelSet& set = std::get<ModelSet>(read);
    ASSERT_EQ(set.count(), kModels);
    EXPECT_EQ(set.name(kModels - 1), "M99999");
}

struct CommandCase {
    const char* label;
    std::vector<std::string> options;
    bool ranked; // the sort's workers need memory of their own; the row writers' do not
};

class WorkerMemoryCommandTest : public test::ScratchFolder,
                                public testing::WithParamInterface<CommandCase> {};

// A ranked table needs memory in the sort's workers and fails as any lack of memory does; a
// table in file order reads the file in one pass instead of halves and comes out whole.
TEST_P(WorkerMemoryCommandTest, ReportsTheLackOfMemoryOrWritesTheWholeTable) {
    std::vector<std::string> args = GetParam().options;
    args.push_back(write("models.txt", modelFileText()).string());
    const test::FixedThreads fourThreads(4);
    // One minute for both runs, so that the text report's date lines agree.
    ReportTime::setClock([] { return std::time_t{1'800'000'000}; });
    std::istringstream in;
    std::ostringstream expected;
    std::ostringstream unused;
    ASSERT_EQ(ReportCommand::run(args, in, expected, unused), 0);
    std::ostringstream out;
    std::ostringstream err;
    int status = 0;
    {
        const test::WorkerAllocationFailure failure;
        status = ReportCommand::run(args, in, out, err);
    }
    ReportTime::setClock({});
    if (GetParam().ranked) {
        EXPECT_EQ(status, ReportCommand::kDataRefused);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(),
                  "ostrel-report: models.txt: " + messages::kOutOfMemoryWriting.text() + "\n");
    } else {
        EXPECT_EQ(status, 0) << err.str();
        EXPECT_EQ(out.str(), expected.str());
    }
}

INSTANTIATE_TEST_SUITE_P(Options, WorkerMemoryCommandTest,
                         testing::Values(CommandCase{"sorted", {"--sort"}, true},
                                         CommandCase{"confidence set in JSON",
                                                     {"--confidence", "0.95", "-f", "json"},
                                                     true},
                                         CommandCase{"TSV", {"-f", "tsv"}, false},
                                         CommandCase{"text", {}, false}),
                         test::byLabel);

} // namespace
} // namespace ostrel
