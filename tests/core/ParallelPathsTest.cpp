// SPDX-License-Identifier: GPL-3.0-or-later
// Every task the core shares out over threads gives, byte for byte, what one thread gives: the
// reading of a large file in two halves, the weights over several blocks, the ranking sorted
// and merged on two threads, and the rows of every format written by several workers.
#include "FixedThreads.h"
#include "ModelSetFixture.h"
#include "ScratchFolder.h"
#include "files/ModelFileReader.h"
#include "model/Ranking.h"
#include "model/Statistics.h"
#include "writing/OrderedRowWriter.h"
#include "writing/Report.h"
#include "writing/TableExport.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace ostrel {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlockModels = std::size_t{1} << 16;

// `models` lines of a model file: short names and names of two-byte characters, values of four
// decimals of either sign close together, and runs of ties.
std::string modelFileText(std::size_t models) {
    std::string text;
    char aic[32];
    for (std::size_t i = 0; i < models; ++i) {
        text +=
            i % 7 == 0 ? "\xC3\xA9t\xC3\xA9" + std::to_string(i % 1000) : "m" + std::to_string(i);
        const double value = i % 5 == 0 ? 100.5
                                        : static_cast<double>((i * 7919) % 2'000'003) / 10'000 -
                                              (i % 11 == 0 ? 150.0 : 0.0);
        std::snprintf(aic, sizeof aic, "\t%.4f\n", value);
        text += aic;
    }
    return text;
}

enum class Format { Text, Tsv, Csv, Json };

struct OutputCase {
    const char* label;
    Format format;
    bool sort;
    std::optional<double> level;
};

class ParallelPathsTest : public test::ScratchFolder,
                          public testing::WithParamInterface<OutputCase> {
protected:
    // The whole way from the file to the output, on `threads` threads.
    static std::string output(const fs::path& file, const OutputCase& c, std::size_t threads) {
        const test::FixedThreads fixed(threads);
        ModelFileReader::Result read = ModelFileReader::read(file, ModelFileReader::Options{});
        if (const auto* failure = std::get_if<ModelFileReader::Failure>(&read)) {
            ADD_FAILURE() << failure->message;
            return {};
        }
        const ModelSet& set = std::get<ModelSet>(read);
        const Statistics statistics = test::computed(set);
        const Ranking ranking = c.sort ? Ranking::bestFirst(set, statistics, c.level) : Ranking();
        std::ostringstream out;
        switch (c.format) {
        case Format::Text:
            Report::write(out, set, statistics, {"13.12.2026", "14:05", file.filename().string()},
                          ranking);
            break;
        case Format::Tsv:
            TableExport::write(out, TableExport::Format::Tsv, set, statistics, ranking);
            break;
        case Format::Csv:
            TableExport::write(out, TableExport::Format::Csv, set, statistics, ranking);
            break;
        case Format::Json:
            TableExport::write(out, TableExport::Format::Json, set, statistics, ranking);
            break;
        }
        return std::move(out).str();
    }
};

// Three blocks and more of models, 1.5 MB of file, some twenty batches of rows.
TEST_P(ParallelPathsTest, FourThreadsWriteWhatOneWrites) {
    const std::size_t models = 3 * kBlockModels - 1234;
    static_assert(3 * kBlockModels - 1234 > 16 * OrderedRowWriter::kBatchRows);
    const std::string text = modelFileText(models);
    ASSERT_GE(text.size(), ModelFileReader::kSplitReadBytes);
    const fs::path file = write("models.txt", text);

    const std::string oneThread = output(file, GetParam(), 1);
    const std::string fourThreads = output(file, GetParam(), 4);

    ASSERT_GT(oneThread.size(), text.size());
    // EXPECT_EQ would print both outputs whole.
    EXPECT_TRUE(oneThread == fourThreads)
        << "the outputs part at byte "
        << std::ranges::mismatch(oneThread, fourThreads).in1 - oneThread.begin();
}

std::string caseLabel(const testing::TestParamInfo<OutputCase>& info) {
    return info.param.label;
}

// Under ThreadSanitizer, one output of each way through: file order, ranked, and ranked with a
// confidence set; every build runs the others.
INSTANTIATE_TEST_SUITE_P(ThreadedOutputs, ParallelPathsTest,
                         testing::Values(OutputCase{"Text", Format::Text, false, std::nullopt},
                                         OutputCase{"TsvSorted", Format::Tsv, true, std::nullopt},
                                         OutputCase{"JsonConfidence", Format::Json, true, 0.99}),
                         caseLabel);
INSTANTIATE_TEST_SUITE_P(Outputs, ParallelPathsTest,
                         testing::Values(OutputCase{"TextSorted", Format::Text, true, std::nullopt},
                                         OutputCase{"TextConfidence", Format::Text, true, 0.95},
                                         OutputCase{"Tsv", Format::Tsv, false, std::nullopt},
                                         OutputCase{"TsvConfidence", Format::Tsv, true, 0.95},
                                         OutputCase{"Csv", Format::Csv, false, std::nullopt},
                                         OutputCase{"CsvSorted", Format::Csv, true, std::nullopt},
                                         OutputCase{"CsvConfidence", Format::Csv, true, 0.5},
                                         OutputCase{"Json", Format::Json, false, std::nullopt},
                                         OutputCase{"JsonSorted", Format::Json, true,
                                                    std::nullopt}),
                         caseLabel);

// Each weight, their sum and the best model, to the bit.
std::vector<std::uint64_t> statisticsBits(std::size_t models, std::size_t threads) {
    const test::FixedThreads fixed(threads);
    ModelSet set;
    for (std::size_t i = 0; i < models; ++i)
        set.add("m", static_cast<double>((i * 104729) % 100'003) / 997 - 40);
    const Statistics statistics = test::computed(set);
    std::vector<std::uint64_t> bits{std::bit_cast<std::uint64_t>(statistics.weightSum()),
                                    statistics.bestIndex()};
    for (std::size_t i = 0; i < models; ++i)
        bits.push_back(std::bit_cast<std::uint64_t>(statistics.weight(i)));
    return bits;
}

TEST(ThreadedParallelPaths, WeightsOverSevenBlocksAreThoseOfOneThread) {
    const std::size_t models = 6 * kBlockModels + 17;
    EXPECT_EQ(statisticsBits(models, 2), statisticsBits(models, 1));
}

} // namespace
} // namespace ostrel
